#pragma once
// VectorPath: sub-paths of straight and cubic Bézier segments, in the units of whoever draws it
// (world units for a ShapeRenderer, in the object's local space).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class FillRule { NonZero, EvenOdd };  // EvenOdd leaves overlapping sub-paths as holes

struct PathCommand {
    enum class Kind { MoveTo, LineTo, CubicTo, Close };
    Kind kind = Kind::MoveTo;
    Vec2 points[3]{};  // MoveTo/LineTo use points[0]; CubicTo: control 1, control 2, end
};

class VectorPath {
public:
    // ---- building blocks ----
    VectorPath& MoveTo(Vec2 p);  // starts a new sub-path
    VectorPath& LineTo(Vec2 p);
    VectorPath& CubicTo(Vec2 control1, Vec2 control2, Vec2 end);
    VectorPath& Close();  // joins the sub-path back to its start

    // ---- whole sub-paths ----
    VectorPath& AddRect(Rect r);
    VectorPath& AddRoundedRect(Rect r, float radius);  // radius clamped to half the shorter side
    VectorPath& AddEllipse(Vec2 centre, float radiusX, float radiusY);
    VectorPath& AddCircle(Vec2 centre, float radius) { return AddEllipse(centre, radius, radius); }
    VectorPath& AddPolyline(const std::vector<Vec2>& points, bool closed = false);

    void Clear() {
        commands_.clear();
        hashed_ = false;
    }
    bool empty() const { return commands_.empty(); }
    const std::vector<PathCommand>& commands() const { return commands_; }
    // A hash of the commands, worked out again only after they change.
    std::uint64_t ContentHash() const;

private:
    void Push(const PathCommand& command) {
        commands_.push_back(command);
        hashed_ = false;
    }

    std::vector<PathCommand> commands_;
    mutable bool hashed_ = false;
    mutable std::uint64_t hash_ = 0;
};

}  // namespace engine
