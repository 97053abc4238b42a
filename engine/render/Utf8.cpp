/*
 * Decodes, counts, encodes and trims UTF-8 held in byte strings. Next is the one decoder: Count
 * and Prefix step through text with it, so they agree on what one code point is, malformed bytes
 * included. PopBack works from the end by byte pattern instead, without decoding.
 */
#include "engine/render/Utf8.h"

namespace engine::utf8 {

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Bytes in the sequence that this lead byte starts; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, so the range begins at C2.
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF5) return 4;
    return 0;
}
}  // namespace

char32_t Next(std::string_view text, std::size_t& i) {
    // The caller must keep i below text.size().
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = SequenceLength(lead);
    if (length == 0 || i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    // The mask strips the length marker: for E2 82 AC, 0x7F >> 3 is 0x0F, leaving 2, and the
    // loop's six-bit steps give 0x82, then 0x20AC.
    char32_t cp = length == 1 ? lead : char32_t(lead & (0x7Fu >> length));
    for (std::size_t k = 1; k < length; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(c)) {
            // Skips the lead alone, so the byte that broke the sequence is read again: E2 41 gives
            // kReplacement, then 'A'.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | char32_t(c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length: E0 80 80 decodes to 0, below the 0x800 a three-byte form must reach.
    if (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

std::size_t Count(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) Next(text, i);
    return n;
}

void Append(std::string& text, char32_t cp) {
    auto byte = [&](char32_t b) { text.push_back(static_cast<char>(b)); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        byte(0xC0 | (cp >> 6));
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | (cp >> 12));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18));
        byte(0x80 | ((cp >> 12) & 0x3F));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

void PopBack(std::string& text, int count) {
    for (int k = 0; k < count && !text.empty(); ++k) {
        std::size_t end = text.size() - 1;
        // Step back over continuation bytes, but never more than one whole sequence.
        while (end > 0 && text.size() - end < 4 &&
               IsContinuation(static_cast<unsigned char>(text[end])))
            --end;
        text.erase(end);
    }
}

std::string_view Prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n) Next(text, i);
    // The result views the caller's bytes, so it must not outlive them.
    return text.substr(0, i);
}

}  // namespace engine::utf8
