/*
 * Works out how long a sound file plays from its bytes in memory, with no audio device.
 * ReadClipFileLength reads the file, chooses the WAV or Ogg path by its leading bytes and not its
 * extension, and returns either a length or a reason the caller can log. WAV data is decoded by
 * SDL and its frames counted, while Ogg data is never decoded: only its page headers and first
 * packet are read.
 */
#include "engine/audio/ClipFile.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>

#include "engine/core/Files.h"

namespace engine {

namespace {

// The file's bytes, viewed where ReadFile put them.
using Bytes = std::span<const unsigned char>;

// The size is checked before the compare, so a file too short for the tag gives false.
bool StartsWith(Bytes bytes, size_t at, const char* tag) {
    size_t n = std::strlen(tag);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

// Builds the value from the last byte down: 44 AC 00 00 (hex) becomes 0xAC44, which is 44100.
// Takes at most 8 bytes, and the caller checks that they exist.
std::uint64_t ReadLE(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// SDL decodes every WAV encoding SDL_mixer plays (PCM, float, ADPCM), and needs no device.
Result<double> WavLength(Bytes bytes) {
    // SDL takes the size as an int.
    if (bytes.size() > size_t(INT_MAX)) return Fail("the file is too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw, on failure too.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length))
        return Fail(std::string("the WAV data is damaged (") + SDL_GetError() + ")");
    SDL_FreeWAV(samples);
    // A frame is one sample for every channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
    // 44100 Hz are 44100 frames, or 1 second.
    unsigned frameBytes = unsigned(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes == 0 || spec.freq <= 0) return Fail("the WAV format is not understood");
    Uint32 frames = length / frameBytes;
    if (frames == 0) return Fail("it holds no samples");
    return double(frames) / double(spec.freq);
}

// An Ogg stream's last granule position counts its samples; the first packet names the codec
// and the rate. Only the first logical stream is measured.
Result<double> OggLength(Bytes bytes) {
    constexpr size_t kHeader = 27;  // page header before the segment table
    size_t at = 0;
    bool haveCodec = false;
    std::uint64_t serial = 0;
    double rate = 0;
    std::int64_t preSkip = 0;
    std::int64_t lastGranule = -1;
    while (at < bytes.size()) {
        if (!StartsWith(bytes, at, "OggS") || bytes.size() < at + kHeader)
            return Fail("the Ogg pages are damaged");
        const unsigned char* page = bytes.data() + at;
        size_t segments = page[26];
        if (bytes.size() < at + kHeader + segments) return Fail("the Ogg file is cut short");
        size_t bodySize = 0;
        // The body size is the sum of the segment table: entries 255, 255 and 40 make 550 bytes.
        for (size_t i = 0; i < segments; ++i) bodySize += page[kHeader + i];
        size_t body = at + kHeader + segments;
        if (bytes.size() < body + bodySize) return Fail("the Ogg file is cut short");
        // Read as signed because a page on which no packet ends carries -1; the granule >= 0 test
        // below skips it.
        auto granule = std::int64_t(ReadLE(page + 6, 8));
        std::uint64_t pageSerial = ReadLE(page + 14, 4);
        if (!haveCodec) {
            if (bodySize >= 16 && bytes[body] == 1 && StartsWith(bytes, body + 1, "vorbis")) {
                rate = double(ReadLE(bytes.data() + body + 12, 4));
            } else if (bodySize >= 19 && StartsWith(bytes, body, "OpusHead")) {
                rate = 48000;  // Opus positions always count 48 kHz samples
                preSkip = std::int64_t(ReadLE(bytes.data() + body + 10, 2));
            } else {
                return Fail("the Ogg file holds neither Vorbis nor Opus sound");
            }
            if (rate <= 0) return Fail("the Ogg sample rate is zero");
            haveCodec = true;
            serial = pageSerial;
        } else if (pageSerial == serial && granule >= 0) {
            // Pages of other streams are stepped over without counting towards the length.
            lastGranule = std::max(lastGranule, granule);
        }
        at = body + bodySize;
    }
    // Opus counts lead-in samples that are not played: a last position of 96312 with a pre-skip of
    // 312 leaves 96000, or 2 seconds. Without any counted page lastGranule is still -1 and the
    // file is refused.
    std::int64_t samples = lastGranule - preSkip;
    if (samples <= 0) return Fail("it holds no samples");
    return double(samples) / rate;
}

}  // namespace

Result<double> ReadClipFileLength(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Fail("there is no such file");
    Result<std::string> file = ReadFile(path);
    if (!file) return Fail("the file cannot be read");
    const Bytes bytes(reinterpret_cast<const unsigned char*>(file->data()), file->size());
    // RIFF is a container for other formats too, so the type at byte 8 must also match.
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return WavLength(bytes);
    if (StartsWith(bytes, 0, "OggS")) return OggLength(bytes);
    return Fail("it is neither a WAV nor an Ogg sound file");
}

std::string ClipNameFromPath(const std::string& path) {
    // Only the last extension goes: "tap.low.ogg" becomes "tap.low".
    return std::filesystem::path(path).stem().string();
}

}  // namespace engine
