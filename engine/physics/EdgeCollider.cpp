/*
 * Keeps a polyline in object units and mirrors it as world-space Box2D shapes. BuildShapes resets
 * the chain and replays the stored points through AppendVertex, while AddPoint feeds it just the
 * new one. Both paths share lastKept_ and keptCount_, which is why growing a chain gives the same
 * geometry as rebuilding it under the same transform and radius.
 */
#include "engine/physics/EdgeCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/WorldShapes.h"

namespace engine {

using physics_detail::kWeldDistance;
using physics_detail::SameSetting;
using physics_detail::ToB2;

// World geometry and builtRadius_ are not copied, so the copy reports its settings as changed
// until it builds its own shapes.
EdgeCollider::EdgeCollider(const EdgeCollider& other)
    : Behaviour(other), edgeRadius(other.edgeRadius), points_(other.points_) {}

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
    bool extends = points.size() >= points_.size() &&
                   std::equal(points_.begin(), points_.end(), points.begin());
    if (!extends) {
        points_.clear();
        for (Vec2 p : points) points_.push_back(p);
        RebuildShapes();
        return;
    }
    for (size_t i = points_.size(); i < points.size(); ++i) AddPoint(points[i]);
}

void EdgeCollider::AddPoint(Vec2 point) {
    points_.push_back(point);
    // Built for the last known transform; if the object moved since, the next sync rebuilds.
    if (inWorld()) AppendVertex(ToB2(shapeMatrix().Apply(point)));
}

bool EdgeCollider::SettingsChanged() const {
    return !SameSetting(edgeRadius, builtRadius_);
}

void EdgeCollider::BuildShapes(const Affine& world) {
    // Compared before builtRadius_ is overwritten, so an invalid radius is logged once per change,
    // not on each rebuild.
    bool resized = !SameSetting(edgeRadius, builtRadius_);
    builtRadius_ = edgeRadius;
    float r = edgeRadius;
    if (!(r >= 0) || !std::isfinite(r)) {
        if (resized)
            log::Warning("The edge collider on '{}' has edge radius {}: it is taken as 0",
                         object().name, edgeRadius);
        r = 0;
    }
    worldRadius_ = r * physics_detail::MaxScale(world);
    segments_.clear();
    dotHandle_ = kNoShape;
    keptCount_ = 0;
    for (Vec2 p : points_) AppendVertex(ToB2(world.Apply(p)));
}

void EdgeCollider::AppendVertex(b2Vec2 world) {
    if (!world.IsValid()) return;
    // Measured from the last kept vertex, so tiny steps add up: with steps of 0.4 weld distances
    // in one direction, the third reaches 1.2 and is kept.
    if (keptCount_ > 0 && b2Distance(world, lastKept_) <= kWeldDistance) return;
    if (keptCount_ == 0) {
        dot_.m_p = world;
        dot_.m_radius = worldRadius_;
        dotHandle_ = AddShape(dot_);
    } else {
        if (keptCount_ == 1) {
            RemoveShape(dotHandle_);
            dotHandle_ = kNoShape;
        }
        b2EdgeShape& segment = segments_.emplace_back();
        segment.SetTwoSided(lastKept_, world);
        segment.m_radius = worldRadius_;
        AddShape(segment);
    }
    lastKept_ = world;
    ++keptCount_;
}

}  // namespace engine
