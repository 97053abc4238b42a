/*
 * Prepares corners for Box2D polygons and measures distances to finished shapes. Geometry arrives
 * already in world space, which is why the distance test uses identity transforms.
 * MakeConvexPolygon welds, orients and thins the corners before Box2D sees them, and writes its
 * output only once the checks have passed.
 */
#include "engine/physics/WorldShapes.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

float MaxScale(const Affine& m) {
    return std::max(std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d));
}

bool MakeConvexPolygon(std::span<const b2Vec2> corners, b2PolygonShape& out) {
    if (corners.size() < 3 || corners.size() > size_t(b2_maxPolygonVertices)) return false;
    b2Vec2 p[b2_maxPolygonVertices];
    int32 n = 0;
    for (const b2Vec2& c : corners) {
        if (!c.IsValid()) return false;
        if (n > 0 && b2Distance(c, p[n - 1]) <= kWeldDistance) continue;
        p[n++] = c;
    }
    while (n > 1 && b2Distance(p[0], p[n - 1]) <= kWeldDistance) --n;
    float twiceArea = 0;
    for (int32 i = 0; i < n; ++i) twiceArea += b2Cross(p[i], p[(i + 1) % n]);
    if (twiceArea < 0) std::reverse(p, p + n);

    // Box2D's hull drops corners on a straight run and asserts on slivers: drop them first.
    b2Vec2 kept[b2_maxPolygonVertices];
    int32 count = 0;
    for (int32 i = 0; i < n; ++i) {
        b2Vec2 a = p[i] - p[(i + n - 1) % n], b = p[(i + 1) % n] - p[i];
        // The winding is counter-clockwise by now, so a clear left turn is positive; straight and
        // inward corners are dropped.
        if (b2Cross(a, b) > kWeldDistance * 0.01f * (a.Length() + b.Length())) kept[count++] = p[i];
    }
    // The sum keeps its original sign even after the reversal, hence the absolute value.
    if (count < 3 || std::abs(twiceArea) / 2 <= kWeldDistance * kWeldDistance) return false;
    out.Set(kept, count);
    out.m_radius = 0;  // no skin: queries measure the exact outline
    return true;
}

float DistanceToShape(const b2Shape& shape, b2Vec2 point) {
    b2Transform identity;
    identity.SetIdentity();
    if (shape.GetType() == b2Shape::e_polygon && shape.TestPoint(identity, point)) return 0;
    b2DistanceInput input;
    input.proxyA.Set(&shape, 0);
    input.proxyB.Set(&point, 1, 0.0f);
    input.transformA = identity;
    input.transformB = identity;
    input.useRadii = false;
    b2SimplexCache cache{};
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // The raw distance ignores radii, so the shape's own is subtracted: a circle of radius 2
    // centred 5 away gives 3, and one centred 1 away gives 0.
    return std::max(0.0f, output.distance - shape.m_radius);
}

bool IsFinite(const b2AABB& box) {
    return box.lowerBound.IsValid() && box.upperBound.IsValid();
}

}  // namespace engine::physics_detail
