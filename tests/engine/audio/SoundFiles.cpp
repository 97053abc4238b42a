#include "SoundFiles.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace audiotest {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sine(long frame, int rate) {
    return 0.3 * std::sin(2 * kPi * 440.0 * double(frame) / rate);
}

void PutLE(std::string& out, std::uint32_t v, int bytes) {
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
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string SoundFiles::Raw(const std::string& name, const std::string& bytes) {
    auto path = folder_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string SoundFiles::Wav(const std::string& name, double seconds, int rate, int channels) {
    auto frames = long(std::lround(seconds * rate));
    auto dataBytes = std::uint32_t(frames * channels * 2);
    std::string bytes = "RIFF";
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
    std::string bytes;
    auto writePage = [&](const ogg_page& page) {
        bytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) throw std::runtime_error("vorbis init");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet id, meta, books;
    vorbis_analysis_headerout(&dsp, &comment, &id, &meta, &books);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &meta);
    ogg_stream_packetin(&stream, &books);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    auto frames = long(std::lround(seconds * rate));
    float** buffer = vorbis_analysis_buffer(&dsp, int(frames));
    for (long f = 0; f < frames; ++f) buffer[0][f] = float(Sine(f, rate));
    vorbis_analysis_wrote(&dsp, int(frames));
    vorbis_analysis_wrote(&dsp, 0);  // end of stream

    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0) writePage(page);
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return Raw(name, bytes);
}

}  // namespace audiotest
