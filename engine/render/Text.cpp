#include "engine/render/Text.h"

#include <algorithm>
#include <limits>

#include "engine/render/CairoDraw.h"

namespace engine {

TextStyle Text::Style() const {
    return {fontSize,    bold,        alignment,   verticalAlignment, wrap,
            shrinkToFit, minFontSize, lineSpacing, balanceLines};
}

const TextLayout& Text::Layout() const {
    return layout_.Get(text, Style(), object().RectSize());
}

void Text::AddLook(LookHash& key) const {
    key.Add(std::string_view(text)).Add(fontSize).Add(color).Add(bold).Add(alignment);
    key.Add(verticalAlignment).Add(wrap).Add(shrinkToFit).Add(minFontSize).Add(lineSpacing);
    key.Add(balanceLines);
}

Rect Text::InkBox() const {
    Rect r = object().LocalRect();
    if (text.empty()) return {};
    const TextLayout& layout = Layout();
    if (layout.glyphs.empty()) return {};
    // Only glyphs are drawn, so the ink is theirs alone, inside the rectangle or past it. Glyph
    // origins sit on the baseline (y down from the top-left corner); a glyph's ink reaches up to
    // about an em above it, a third below and an em to the right, a little to the left.
    float em = layout.fontSize;
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    for (const cairo_glyph_t& g : layout.glyphs) {
        x0 = std::min(x0, float(g.x) - em / 2);
        x1 = std::max(x1, float(g.x) + 1.5f * em);
        y0 = std::min(y0, float(g.y) - 1.5f * em);
        y1 = std::max(y1, float(g.y) + em / 2);
    }
    return {r.x + x0, r.y + r.h - y1, x1 - x0, y1 - y0};
}

void Text::DrawUi(cairo_t* cr, Color tint) const {
    if (text.empty()) return;
    Rect r = object().LocalRect();
    // Glyphs are placed from the rectangle's top-left corner, y down.
    cairo_translate(cr, r.x, r.y + r.h);
    cairo_scale(cr, 1, -1);
    DrawTextLayout(cr, Layout(), draw::Multiply(color, tint));
}

}  // namespace engine
