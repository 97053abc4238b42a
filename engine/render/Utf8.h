#pragma once
// Just enough UTF-8 for text layout and text entry: decoding code points and trimming them.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at text[i]; moves i past it. Malformed bytes read as kReplacement,
// one byte at a time.
char32_t Next(std::string_view text, std::size_t& i);
std::size_t Count(std::string_view text);            // code points
void Append(std::string& text, char32_t codePoint);  // encodes one code point
// Removes the last `count` code points (fewer if the text is shorter).
void PopBack(std::string& text, int count = 1);
// The first `count` code points of text.
std::string_view Prefix(std::string_view text, std::size_t count);

}  // namespace engine::utf8
