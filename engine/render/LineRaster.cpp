/*
 * Strokes a polyline in bounded runs and keeps a long one as a coverage mask, so later calls add
 * only what is missing. Draw checks first that the mask fits the target, matrices and width, then
 * that its contents still agree with the points, and finally pastes it through the colour. Colour
 * enters only at that last step, so changing it keeps the mask.
 */
#include "engine/render/LineRaster.h"

#include <algorithm>

#include "engine/render/CairoDraw.h"

namespace engine {

// Both indices are inclusive and must be valid. Neighbouring runs share a point, where their round
// caps close the joint: 0 to 600 is stroked as 0-256, 256-512 and 512-600.
void StrokeRuns(cairo_t* cr, const ChunkedList<Vec3>& points, std::size_t first, std::size_t last,
                const Affine& pointsToPixels, const Affine& widthToPixels, float width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    std::size_t start = first;
    do {
        std::size_t end = std::min(last, start + kStrokeRunLength);
        draw::SetMatrix(cr, pointsToPixels);
        cairo_new_path(cr);
        cairo_move_to(cr, points[start].x, points[start].y);
        // A lone point still gets a line_to so its round caps draw a dot.
        for (std::size_t i = start == end ? start : start + 1; i <= end; ++i)
            cairo_line_to(cr, points[i].x, points[i].y);
        // Cairo places path points by the matrix in force when they are added, but shapes the pen
        // by the one in force at the stroke. Switching here keeps the points' own scale out of the
        // line width.
        draw::SetMatrix(cr, widthToPixels);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        start = end;
    } while (start < last);
}

// The source is ignored, so the next Draw strokes all the points again.
LineRaster& LineRaster::operator=(const LineRaster&) {
    Release();
    return *this;
}

void LineRaster::Release() {
    mask_.reset();
    drawn_ = 0;
}

bool LineRaster::Matches(cairo_surface_t* target, const Affine& pointsToPixels,
                         const Affine& widthToPixels, float width) const {
    return mask_ &&
           cairo_image_surface_get_width(mask_.get()) == cairo_image_surface_get_width(target) &&
           cairo_image_surface_get_height(mask_.get()) == cairo_image_surface_get_height(target) &&
           draw::SameAffine(pointsToPixels, pointsToPixels_) &&
           draw::SameAffine(widthToPixels, widthToPixels_) && width == width_;
}

void LineRaster::Draw(cairo_t* cr, const ChunkedList<Vec3>& points, std::size_t changedFrom,
                      const Affine& pointsToPixels, const Affine& widthToPixels, float width,
                      Color color) {
    if (points.empty()) return;
    cairo_surface_t* target = cairo_get_target(cr);
    if (!Matches(target, pointsToPixels, widthToPixels, width)) {
        Release();
        mask_.reset(cairo_image_surface_create(CAIRO_FORMAT_A8,
                                               cairo_image_surface_get_width(target),
                                               cairo_image_surface_get_height(target)));
        pointsToPixels_ = pointsToPixels;
        widthToPixels_ = widthToPixels;
        width_ = width;
    }
    // Stroked pixels cannot be taken back: a change to a point already drawn redraws it all.
    if (changedFrom < drawn_ || points.size() < drawn_) drawn_ = 0;
    // A mask that is being reused still holds the old strokes, which would show through the new
    // ones.
    if (drawn_ == 0) {
        cairo_t* clear = cairo_create(mask_.get());
        cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
        cairo_paint(clear);
        cairo_destroy(clear);
    }
    // Going from 300 drawn points to 310 strokes indices 299 to 309. This context does not carry
    // cr's clip, so the mask is complete even when only a small box of the target is being
    // redrawn.
    if (drawn_ < points.size()) {
        cairo_t* m = cairo_create(mask_.get());
        // New segments start at the last point already drawn.
        StrokeRuns(m, points, drawn_ == 0 ? 0 : drawn_ - 1, points.size() - 1, pointsToPixels,
                   widthToPixels, width);
        cairo_destroy(m);
        drawn_ = points.size();
    }
    cairo_save(cr);
    // The mask is already in target pixels, so no matrix may move it again. Cairo's clip stays in
    // place when the matrix is reset.
    cairo_identity_matrix(cr);
    draw::SetSource(cr, color);
    cairo_mask_surface(cr, mask_.get(), 0, 0);
    cairo_restore(cr);
}

}  // namespace engine
