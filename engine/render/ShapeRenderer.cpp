#include "engine/render/ShapeRenderer.h"

#include "engine/render/CairoDraw.h"

namespace engine {

namespace {
cairo_line_cap_t ToCairo(LineCap cap) {
    switch (cap) {
        case LineCap::Butt: return CAIRO_LINE_CAP_BUTT;
        case LineCap::Square: return CAIRO_LINE_CAP_SQUARE;
        case LineCap::Round: break;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t ToCairo(LineJoin join) {
    switch (join) {
        case LineJoin::Miter: return CAIRO_LINE_JOIN_MITER;
        case LineJoin::Bevel: return CAIRO_LINE_JOIN_BEVEL;
        case LineJoin::Round: break;
    }
    return CAIRO_LINE_JOIN_ROUND;
}
}  // namespace

void ShapeRenderer::Draw(cairo_t* cr, const Affine& worldToPixels) const {
    bool stroked = stroke && strokeWidth > 0;
    if (path.empty() || (!fill && !stroked)) return;
    // The path is laid down through the object's transform; the stroke is then measured with
    // the camera's matrix alone, so its width stays in world units.
    draw::SetMatrix(cr, worldToPixels * object().WorldMatrix());
    cairo_new_path(cr);
    draw::AppendPath(cr, path);
    draw::SetMatrix(cr, worldToPixels);
    if (fill) {
        cairo_set_fill_rule(cr, fillRule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                              : CAIRO_FILL_RULE_WINDING);
        draw::SetSource(cr, *fill);
        if (stroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (stroked) {
        cairo_set_line_width(cr, strokeWidth);
        cairo_set_line_cap(cr, ToCairo(lineCap));
        cairo_set_line_join(cr, ToCairo(lineJoin));
        draw::SetSource(cr, *stroke);
        cairo_stroke(cr);
    }
}

}  // namespace engine
