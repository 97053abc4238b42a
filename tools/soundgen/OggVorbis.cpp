/*
 * Turns mono samples into a complete Ogg Vorbis file held in memory. Samples pass through the
 * encoder as blocks, blocks become packets, and the Ogg stream gathers packets into pages that are
 * appended to the result. The three header packets go first, then the audio in chunks, and an
 * empty hand-over at the end makes the encoder release what it still holds.
 */
#include "tools/soundgen/OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <string>

namespace soundgen {

engine::Result<std::string> EncodeOggVorbis(const std::vector<float>& samples, int rate,
                                            float quality) {
    std::string bytes;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        // Only `info` exists at this point, so it is all there is to clear.
        vorbis_info_clear(&info);
        return engine::Fail("the Vorbis encoder refuses " + std::to_string(rate) +
                            " Hz at quality " + std::to_string(quality));
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The fixed serial number keeps the output the same for the same input.
    ogg_stream_init(&stream, 1);
    auto write = [&](const ogg_page& page) {
        bytes.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    };
    ogg_packet id, meta, books;
    vorbis_analysis_headerout(&dsp, &comment, &id, &meta, &books);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &meta);
    ogg_stream_packetin(&stream, &books);
    // Flushing forces the headers out now, so the audio begins on a fresh page, as the format
    // requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) write(page);
    const size_t chunk = 4096;
    // 10000 samples go in as 4096, 4096, 1808 and then 0; empty input goes straight to the closing
    // round.
    for (size_t at = 0;; at += chunk) {
        // The last round hands over no samples: that ends the stream.
        size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            std::copy(samples.begin() + long(at), samples.begin() + long(at + n), buffer[0]);
            vorbis_analysis_wrote(&dsp, int(n));
        }
        ogg_packet packet;
        // The encoder buffers input, so a round may yield no block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) write(page);
            }
        }
        // Leaves only after the loop above has drained the final blocks.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) write(page);
    // Cleared in reverse order of set-up, since the block refers to the encoder state and that
    // refers to `info`.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

}  // namespace soundgen
