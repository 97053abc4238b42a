#include "engine/render/Text.h"

#include "engine/render/CairoDraw.h"

namespace engine {

TextStyle Text::Style() const {
    return {fontSize,    bold,        alignment,   verticalAlignment, wrap,
            shrinkToFit, minFontSize, lineSpacing, balanceLines};
}

const TextLayout& Text::Layout() const {
    return layout_.Get(text, Style(), object().RectSize());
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
