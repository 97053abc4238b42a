/*
 * Fills and strokes a vector path with Cairo, keeping the result in raster_. LookThrough gathers
 * the settings and matrices that decide the pixels into a Look, and painting, measuring and the
 * change key all work from that Look and the path. Draw passes Paint and BoundsOf to the raster as
 * callbacks, which run only when pixels have to be made. Prepare passes the same callbacks for a
 * placement given by its caller and leaves raster_ alone.
 */
#include "engine/render/ShapeRenderer.h"

#include <cmath>
#include <numbers>

#include "engine/render/CairoDraw.h"
#include "engine/render/LookHash.h"

namespace engine {

namespace {
cairo_line_cap_t ToCairo(LineCap cap) {
    switch (cap) {
        case LineCap::Butt:
            return CAIRO_LINE_CAP_BUTT;
        case LineCap::Square:
            return CAIRO_LINE_CAP_SQUARE;
        case LineCap::Round:
            break;
    }
    return CAIRO_LINE_CAP_ROUND;
}

cairo_line_join_t ToCairo(LineJoin join) {
    switch (join) {
        case LineJoin::Miter:
            return CAIRO_LINE_JOIN_MITER;
        case LineJoin::Bevel:
            return CAIRO_LINE_JOIN_BEVEL;
        case LineJoin::Round:
            break;
    }
    return CAIRO_LINE_JOIN_ROUND;
}
}  // namespace

ShapeRaster::Look ShapeRenderer::LookThrough(const Affine& pathToPixels,
                                             const Affine& worldToPixels) const {
    // A stroke without a positive width is left out of the look, so Paint and BoundsOf need only
    // test look.stroke, and recolouring such a stroke does not cause new pixels.
    bool stroked = stroke && strokeWidth > 0;
    return {pathToPixels, worldToPixels, fill,     stroked ? stroke : std::nullopt,
            strokeWidth,  lineCap,       lineJoin, fillRule};
}

ShapeRaster::Look ShapeRenderer::LookFor(const Affine& worldToPixels) const {
    return LookThrough(worldToPixels * object().WorldMatrix(), worldToPixels);
}

void ShapeRenderer::Draw(cairo_t* cr, const Affine& worldToPixels) const {
    if (!Drawn()) return;
    ShapeRaster::Look look = LookFor(worldToPixels);
    raster_.Draw(
        cr, look, path.commands(), [&](cairo_t* c) { return BoundsOf(c, look); },
        [&](cairo_t* c) { Paint(c, look); });
}

// The placement comes from objectToWorld, not from object(), so pixels can be made for a place the
// object is not at yet. A later draw can use them only if its look, path and target size are the
// same.
std::shared_ptr<const ShapeRaster::Prepared> ShapeRenderer::Prepare(const Affine& objectToWorld,
                                                                    const Affine& worldToPixels,
                                                                    int targetWidth,
                                                                    int targetHeight) const {
    ShapeRaster::Look look = LookThrough(worldToPixels * objectToWorld, worldToPixels);
    return ShapeRaster::Prepare(
        look, path.commands(), targetWidth, targetHeight,
        [&](cairo_t* c) { return BoundsOf(c, look); }, [&](cairo_t* c) { Paint(c, look); });
}

// Covers the same inputs that ShapeRaster compares, the Look and the path's content. A field added
// to Look must be added here as well, or a change in it would leave the key as it was. A shape
// that is not drawn has key 0.
std::uint64_t ShapeRenderer::LookKey(const Affine& worldToPixels) const {
    if (!Drawn()) return 0;
    ShapeRaster::Look look = LookFor(worldToPixels);
    LookHash key;
    key.Add(look.pathToPixels).Add(look.widthToPixels).Add(look.fill).Add(look.stroke);
    key.Add(look.strokeWidth).Add(look.cap).Add(look.join).Add(look.rule);
    return key.Add(path.ContentHash()).value();
}

Rect ShapeRenderer::PixelBounds(cairo_t* cr, const Affine& worldToPixels) const {
    if (!Drawn()) return {};
    // BoundsOf leaves the identity matrix set, so the caller's matrix is saved around it. Cairo
    // does not save the current path, so a path the caller had begun is lost.
    cairo_save(cr);
    Rect box = BoundsOf(cr, LookFor(worldToPixels));
    cairo_restore(cr);
    return box;
}

void ShapeRenderer::LayPath(cairo_t* cr, const ShapeRaster::Look& look) const {
    // The path is laid down through the object's transform; the stroke is then measured with
    // the camera's matrix alone, so its width stays in world units.
    draw::SetMatrix(cr, look.pathToPixels);
    cairo_new_path(cr);
    draw::AppendPath(cr, path);
    // Cairo transformed the points as they were added, so this changes only how the pen is
    // measured: an object scaled by 3 keeps a stroke of width 2 at 2 world units.
    draw::SetMatrix(cr, look.widthToPixels);
}

void ShapeRenderer::Paint(cairo_t* cr, const ShapeRaster::Look& look) const {
    LayPath(cr, look);
    if (look.fill) {
        cairo_set_fill_rule(cr, look.rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                               : CAIRO_FILL_RULE_WINDING);
        draw::SetSource(cr, *look.fill);
        // The path is preserved for the stroke, which is painted over the fill's edge.
        cairo_fill_preserve(cr);
    }
    if (look.stroke) {
        cairo_set_line_width(cr, look.strokeWidth);
        cairo_set_line_cap(cr, ToCairo(look.cap));
        cairo_set_line_join(cr, ToCairo(look.join));
        draw::SetSource(cr, *look.stroke);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

Rect ShapeRenderer::BoundsOf(cairo_t* cr, const ShapeRaster::Look& look) const {
    LayPath(cr, look);
    // Under the identity matrix the extents come back in target pixels; they cover the bare path,
    // without its line width.
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    // The stroke reaches half its width past the path (a mitre up to the mitre limit), plus a
    // pixel of antialiasing.
    const Affine& w = look.widthToPixels;
    // The square root of the determinant is the camera's scale: at 10 pixels per unit it is
    // sqrt(100) = 10, so a width of 0.4 reaches 2 pixels out.
    double halfWidth =
        look.stroke ? look.strokeWidth / 2 * std::sqrt(std::fabs(w.a * w.d - w.b * w.c)) : 0;
    if (look.join == LineJoin::Miter) halfWidth *= cairo_get_miter_limit(cr);
    // The corner of a square cap lies half a width along and half a width across from the line's
    // end, which is sqrt(2) half widths away.
    if (look.cap == LineCap::Square) halfWidth *= std::numbers::sqrt2;
    double margin = halfWidth + 1;
    return {float(x0 - margin), float(y0 - margin), float(x1 - x0 + 2 * margin),
            float(y1 - y0 + 2 * margin)};
}

}  // namespace engine
