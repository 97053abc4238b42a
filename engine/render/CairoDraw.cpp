/*
 * Feeds shapes into a Cairo context's current path and does the box arithmetic that goes with
 * drawing. The two path functions only add outlines: they neither clear the old path nor fill,
 * stroke or clip, so the caller does that before and after them. The two box functions use no
 * context.
 */
#include "engine/render/CairoDraw.h"

#include <algorithm>
#include <numbers>

namespace engine::draw {

void AppendPath(cairo_t* cr, const VectorPath& path) {
    for (const PathCommand& c : path.commands()) {
        const Vec2* p = c.points;
        switch (c.kind) {
            case PathCommand::Kind::MoveTo:
                cairo_move_to(cr, p[0].x, p[0].y);
                break;
            case PathCommand::Kind::LineTo:
                cairo_line_to(cr, p[0].x, p[0].y);
                break;
            case PathCommand::Kind::CubicTo:
                cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                break;
            case PathCommand::Kind::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

void AppendRoundedRect(cairo_t* cr, Rect r, float radius) {
    // Half the shorter side is the largest radius whose corners still fit: a 40 x 10 box asked for
    // 8 gets 5.
    double rad = std::clamp(double(radius), 0.0, double(std::min(r.w, r.h)) / 2);
    if (rad <= 0) {
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    double x0 = r.x, y0 = r.y, x1 = double(r.x) + r.w, y1 = double(r.y) + r.h;
    // Drops the current point; otherwise cairo_arc would draw a line from an earlier shape to the
    // first corner.
    cairo_new_sub_path(cr);
    // No straight side is drawn explicitly: each cairo_arc first adds a line from the current
    // point to its own start.
    cairo_arc(cr, x1 - rad, y0 + rad, rad, -quarter, 0);
    cairo_arc(cr, x1 - rad, y1 - rad, rad, 0, quarter);
    cairo_arc(cr, x0 + rad, y1 - rad, rad, quarter, 2 * quarter);
    cairo_arc(cr, x0 + rad, y0 + rad, rad, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

Rect TransformedBounds(const Affine& m, Rect r) {
    // A turned box can have any corner outermost, so two opposite ones are not enough.
    Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                       m.Apply({r.x + r.w, r.y + r.h})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (Vec2 c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Spans 0 to 2 and 5 to 6 give 2 - 5 = -3, held at 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine::draw
