/*
 * Makes audio files for tests: a 440 Hz tone is laid out as WAV bytes by hand or encoded as Ogg
 * Vorbis, and both results go through Raw, which writes them and returns the path. The constructor
 * creates the folder and the destructor deletes it, so a returned path is good only while the
 * object lives.
 */
#include "SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "tools/soundgen/OggVorbis.h"

namespace audiotest {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sine(long frame, int rate) {
    return 0.3 * std::sin(2 * kPi * 440.0 * double(frame) / rate);
}

void PutLE(std::string& out, std::uint32_t v, int bytes) {
    // Lowest byte first, as WAV requires: 0x1234 in 2 bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

}  // namespace

SoundFiles::SoundFiles() {
    std::random_device seed;
    folder_ = std::filesystem::temp_directory_path() /
              ("ml-audio-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder_);
}

SoundFiles::~SoundFiles() {
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string SoundFiles::Raw(const std::string& name, const std::string& bytes) {
    auto path = folder_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open leaves the stream failed as well, so one check after the write covers it.
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string SoundFiles::Wav(const std::string& name, double seconds, int rate, int channels) {
    auto frames = long(std::lround(seconds * rate));
    auto dataBytes = std::uint32_t(frames * channels * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36.
    PutLE(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLE(bytes, 16, 4);
    PutLE(bytes, 1, 2);  // PCM
    PutLE(bytes, std::uint32_t(channels), 2);
    PutLE(bytes, std::uint32_t(rate), 4);
    PutLE(bytes, std::uint32_t(rate * channels * 2), 4);
    PutLE(bytes, std::uint32_t(channels * 2), 2);
    PutLE(bytes, 16, 2);
    bytes += "data";
    PutLE(bytes, dataBytes, 4);
    for (long f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            PutLE(bytes, std::uint32_t(std::int16_t(std::lround(Sine(f, rate) * 32767))), 2);
    return Raw(name, bytes);
}

std::string SoundFiles::Ogg(const std::string& name, double seconds, int rate) {
    auto frames = long(std::lround(seconds * rate));
    std::vector<float> samples;
    for (long f = 0; f < frames; ++f) samples.push_back(float(Sine(f, rate)));
    engine::Result<std::string> bytes = soundgen::EncodeOggVorbis(samples, rate, 0.1f);
    if (!bytes) throw std::runtime_error(bytes.error());
    return Raw(name, *bytes);
}

}  // namespace audiotest
