#pragma once
// Helpers that turn local geometry into Box2D shapes in world space and measure against them.
// Internal to the physics layer.
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_shape.h>

#include <cmath>
#include <optional>
#include <span>

#include "engine/core/Math.h"

namespace engine::physics_detail {

// Points closer than this in world units are one point to Box2D.
inline constexpr float kWeldDistance = b2_linearSlop;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

// The largest length a unit vector can reach through the matrix: scales radii.
float MaxScale(const Affine& m);

// Fills `out` with the convex outline `corners` (either winding, at most 8); false, leaving
// `out` untouched, when the outline has no area worth keeping in world units.
bool MakeConvexPolygon(std::span<const b2Vec2> corners, b2PolygonShape& out);

// Distance from the point to the shape's surface (its radius included), 0 inside a polygon.
float DistanceToShape(const b2Shape& shape, b2Vec2 point);

bool IsFinite(const b2AABB& box);

// Equality for settings snapshots, where a NaN setting equals itself (so it is not rebuilt,
// and warned about, on every query).
inline bool SameSetting(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
inline bool SameSetting(Vec2 a, Vec2 b) {
    return SameSetting(a.x, b.x) && SameSetting(a.y, b.y);
}
template <class T>
bool SameSetting(const T& value, const std::optional<T>& built) {
    return built && SameSetting(value, *built);
}

}  // namespace engine::physics_detail
