#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/CairoDraw.h"
#include "engine/render/Font.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {
struct Item {
    Font::Glyph glyph;  // advance per unit of size
    bool space = false;
    bool newline = false;
};

struct Line {
    std::size_t begin = 0, end = 0;  // items [begin, end)
    float width = 0;                 // per unit of size
};

std::vector<Item> Decode(std::string_view text, const Font& font) {
    std::vector<Item> items;
    items.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = utf8::Next(text, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            items.push_back({{}, false, true});
            continue;
        }
        bool space = cp == ' ' || cp == '\t';
        items.push_back({font.GlyphOf(space ? U' ' : cp), space, false});
    }
    return items;
}

float Width(const std::vector<Item>& items, std::size_t begin, std::size_t end) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) w += items[i].glyph.advance;
    return w;
}

// Greedy line breaking; maxWidth is per unit of size (0 or less: no wrapping). A line breaks after
// its last space, or inside a word too long for a line of its own. Returns true when a word was
// split so.
bool BreakLines(const std::vector<Item>& items, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    bool splitWord = false;
    const std::size_t n = items.size();
    std::size_t i = 0;
    while (true) {
        std::size_t begin = i, end = n, next = n;
        std::size_t lastSpace = 0;  // 0: no space after the line's first item yet
        bool wrapped = false;
        float width = 0;
        for (; i < n; ++i) {
            const Item& item = items[i];
            if (item.newline) {
                end = i;
                next = i + 1;
                break;
            }
            if (maxWidth > 0 && !item.space && i > begin && width + item.glyph.advance > maxWidth) {
                end = lastSpace ? lastSpace : i;
                splitWord = splitWord || !lastSpace;
                next = end;
                wrapped = true;
                break;
            }
            if (item.space && i > begin) lastSpace = i;
            width += item.glyph.advance;
        }
        if (i == n) end = n;
        std::size_t trimmed = end;
        while (trimmed > begin && items[trimmed - 1].space)
            --trimmed;  // trailing spaces take no room
        lines.push_back({begin, trimmed, Width(items, begin, trimmed)});
        if (i == n) return splitWord;
        i = next;
        if (wrapped)
            while (i < n && items[i].space) ++i;
    }
}

// The same number of lines as the greedy break at maxWidth, each as short as it can be: the
// narrowest width that still needs no more lines, so the last line is not a lone word.
void BalanceLines(const std::vector<Item>& items, float maxWidth, std::vector<Line>& lines) {
    const std::size_t count = lines.size();
    if (count < 2 || maxWidth <= 0) return;
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    float lo = 0, hi = widest;  // hi always breaks into `count` lines with whole words
    std::vector<Line> trial;
    for (int step = 0; step < 16 && hi - lo > 1e-3f; ++step) {
        float mid = (lo + hi) / 2;
        bool split = BreakLines(items, mid, trial);
        (split || trial.size() > count ? lo : hi) = mid;
    }
    BreakLines(items, hi, lines);
}

float LineHeight(const Font& font, const TextStyle& style) {
    return (font.ascent() + font.descent()) * std::max(style.lineSpacing, 0.0f);
}

bool Fits(const std::vector<Line>& lines, float size, float lineHeight, Vec2 box) {
    constexpr float kSlack = 0.01f;  // layout units: rounding must not force a smaller size
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    bool wide = box.x > 0 && widest * size > box.x + kSlack;
    bool tall = float(lines.size()) * lineHeight * size > box.y + kSlack;
    return !wide && !tall;
}
}  // namespace

TextLayout LayOutText(std::string_view text, const TextStyle& style, Vec2 box) {
    const Font& font = Font::Get(style.bold);
    std::vector<Item> items = Decode(text, font);
    std::vector<Line> lines;
    float lineHeight = LineHeight(font, style);
    bool splitWord = false;
    auto breakAt = [&](float size) {
        splitWord = BreakLines(items, style.wrap && box.x > 0 ? box.x / size : 0, lines);
    };

    float size = std::max(style.fontSize, 0.0f);
    if (size > 0) breakAt(size);
    if (style.shrinkToFit && size > 0) {
        // A size fits when the text is inside the box with every word whole.
        float smallest = std::clamp(style.minFontSize, 1.0f, size);
        while (size > smallest && (splitWord || !Fits(lines, size, lineHeight, box))) {
            size = std::max(smallest, size - 1);
            breakAt(size);
        }
    }

    if (style.balanceLines && style.wrap && box.x > 0 && size > 0 && !splitWord)
        BalanceLines(items, box.x / size, lines);

    TextLayout layout;
    layout.bold = style.bold;
    layout.fontSize = size;
    layout.lineCount = int(lines.size());
    if (size <= 0) return layout;
    float step = lineHeight * size;
    for (const Line& l : lines) layout.extent.x = std::max(layout.extent.x, l.width * size);
    layout.extent.y = step * float(lines.size());

    float top = style.vertical == VerticalAlign::Top      ? 0
                : style.vertical == VerticalAlign::Middle ? (box.y - layout.extent.y) / 2
                                                          : box.y - layout.extent.y;
    layout.glyphs.reserve(items.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        float w = l.width * size;
        float x = style.horizontal == HorizontalAlign::Left     ? 0
                  : style.horizontal == HorizontalAlign::Center ? (box.x - w) / 2
                                                                : box.x - w;
        double baseline = top + step * float(k) + font.ascent() * size;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            if (!items[i].space) layout.glyphs.push_back({items[i].glyph.index, x, baseline});
            x += items[i].glyph.advance * size;
        }
    }
    return layout;
}

void DrawTextLayout(cairo_t* cr, const TextLayout& layout, Color color) {
    if (layout.glyphs.empty() || color.a <= 0) return;
    cairo_set_font_face(cr, Font::Get(layout.bold).face());
    cairo_set_font_size(cr, layout.fontSize);
    draw::SetSource(cr, color);
    cairo_show_glyphs(cr, layout.glyphs.data(), int(layout.glyphs.size()));
}

const TextLayout& TextLayoutCache::Get(const std::string& text, const TextStyle& style, Vec2 box) {
    if (!valid_ || text != text_ || !(style == style_) || !(box == box_)) {
        layout_ = LayOutText(text, style, box);
        text_ = text;
        style_ = style;
        box_ = box;
        valid_ = true;
    }
    return layout_;
}

}  // namespace engine
