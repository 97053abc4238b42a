/*
 * Records a path as a flat list of commands and hashes them on demand. The whole-shape builders
 * are composed of the basic steps, which append through Push; that drops the cached hash. Shapes
 * add to what is already there, so one path can hold several sub-paths.
 */
#include "engine/render/VectorPath.h"

#include <algorithm>

#include "engine/render/LookHash.h"

namespace engine {

namespace {
// Control-point distance that makes four cubic segments match a circle to within 0.03%.
constexpr float kQuarterArc = 0.5522847f;
}  // namespace

std::uint64_t VectorPath::ContentHash() const {
    // hash_ means something only while hashed_ is true. All three points enter the key, whatever
    // the kind, so the basic steps fill unused ones with the same default to keep equal paths
    // equal in hash.
    if (!hashed_) {
        LookHash key;
        for (const PathCommand& c : commands_)
            key.Add(c.kind).Add(c.points[0]).Add(c.points[1]).Add(c.points[2]);
        hash_ = key.value();
        hashed_ = true;
    }
    return hash_;
}

VectorPath& VectorPath::MoveTo(Vec2 p) {
    Push({PathCommand::Kind::MoveTo, {p, {}, {}}});
    return *this;
}

VectorPath& VectorPath::LineTo(Vec2 p) {
    Push({PathCommand::Kind::LineTo, {p, {}, {}}});
    return *this;
}

VectorPath& VectorPath::CubicTo(Vec2 control1, Vec2 control2, Vec2 end) {
    Push({PathCommand::Kind::CubicTo, {control1, control2, end}});
    return *this;
}

VectorPath& VectorPath::Close() {
    Push({PathCommand::Kind::Close, {}});
    return *this;
}

VectorPath& VectorPath::AddRect(Rect r) {
    return MoveTo({r.x, r.y})
        .LineTo({r.x + r.w, r.y})
        .LineTo({r.x + r.w, r.y + r.h})
        .LineTo({r.x, r.y + r.h})
        .Close();
}

VectorPath& VectorPath::AddRoundedRect(Rect r, float radius) {
    // A 100 by 40 box asked for radius 50 gets 20, which shrinks its short straight sides to
    // nothing.
    float rad = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    if (rad <= 0) return AddRect(r);
    // Distance from the box's corner to each control point: radius 10 gives about 4.48, leaving
    // 5.52 between the control point and the arc's end.
    float k = rad * (1 - kQuarterArc);
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    return MoveTo({x0 + rad, y0})
        .LineTo({x1 - rad, y0})
        .CubicTo({x1 - k, y0}, {x1, y0 + k}, {x1, y0 + rad})
        .LineTo({x1, y1 - rad})
        .CubicTo({x1, y1 - k}, {x1 - k, y1}, {x1 - rad, y1})
        .LineTo({x0 + rad, y1})
        .CubicTo({x0 + k, y1}, {x0, y1 - k}, {x0, y1 - rad})
        .LineTo({x0, y0 + rad})
        .CubicTo({x0, y0 + k}, {x0 + k, y0}, {x0 + rad, y0})
        .Close();
}

VectorPath& VectorPath::AddEllipse(Vec2 c, float rx, float ry) {
    // The four quarters run from +x towards +y, the same way round as AddRect for positive sizes,
    // so nesting the two leaves a hole under EvenOdd but not under NonZero.
    float kx = rx * kQuarterArc, ky = ry * kQuarterArc;
    return MoveTo({c.x + rx, c.y})
        .CubicTo({c.x + rx, c.y + ky}, {c.x + kx, c.y + ry}, {c.x, c.y + ry})
        .CubicTo({c.x - kx, c.y + ry}, {c.x - rx, c.y + ky}, {c.x - rx, c.y})
        .CubicTo({c.x - rx, c.y - ky}, {c.x - kx, c.y - ry}, {c.x, c.y - ry})
        .CubicTo({c.x + kx, c.y - ry}, {c.x + rx, c.y - ky}, {c.x + rx, c.y})
        .Close();
}

VectorPath& VectorPath::AddPolyline(const std::vector<Vec2>& points, bool closed) {
    if (points.empty()) return *this;
    MoveTo(points.front());
    // A single point adds only its MoveTo.
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
    if (closed) Close();
    return *this;
}

}  // namespace engine
