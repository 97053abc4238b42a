#pragma once
// Text layout: breaks a UTF-8 text into lines that fit a box, shrinks it when asked, and places
// its glyphs. Layouts are made when the text, style or box change and drawn every frame.
#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 24;  // layout units, the height of the font's em
    bool bold = false;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool wrap = true;           // break lines at spaces (or inside a word too long for a line)
    bool shrinkToFit = false;   // lower the size, one unit at a time, until the text fits
    float minFontSize = 8;      // the smallest size shrinking goes to
    float lineSpacing = 1;      // line distance as a multiple of the font's height
    bool balanceLines = false;  // wrapped lines of even width: no word left alone on the last
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextLayout {
    std::vector<cairo_glyph_t> glyphs;  // from the box's top-left corner, y down, layout units
    bool bold = false;
    float fontSize = 0;  // the size used, after any shrinking
    int lineCount = 0;
    Vec2 extent{};  // width of the widest line, height of all lines
};

// Lays out text in a box of `box` layout units. "\n" breaks a line; a box of width 0 never wraps.
TextLayout LayOutText(std::string_view text, const TextStyle& style, Vec2 box);

// Draws a layout; the context's user space must be the box's, from its top-left corner, y down.
void DrawTextLayout(cairo_t* cr, const TextLayout& layout, Color color);

// Keeps the last layout and makes a new one only when the text, style or box change.
class TextLayoutCache {
public:
    const TextLayout& Get(const std::string& text, const TextStyle& style, Vec2 box);

private:
    bool valid_ = false;
    std::string text_;
    TextStyle style_;
    Vec2 box_{};
    TextLayout layout_;
};

}  // namespace engine
