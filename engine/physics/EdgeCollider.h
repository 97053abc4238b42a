#pragma once
// EdgeCollider: an open polyline in its object's space, optionally thickened by a radius.
// Appending a vertex (AddPoint, or SetPoints with a list that extends the current one) adds one
// segment without touching the rest, so a stroke can grow every frame to 100,000 points.
// Repeated points are kept in points() but left out of the geometry; a chain whose points all
// coincide is a single point.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/ChunkedList.h"
#include "engine/physics/Collider.h"

namespace engine {

class EdgeCollider : public Behaviour<EdgeCollider, Collider> {
public:
    EdgeCollider() = default;
    EdgeCollider(const EdgeCollider& other);

    float edgeRadius = 0;  // object units around the line; negative is taken as 0

    // Replaces the points as a whole (object units). A list that starts with the current points
    // only appends the new ones.
    void SetPoints(std::vector<Vec2> points);
    // Appends one vertex: amortised O(log n).
    void AddPoint(Vec2 point);
    const ChunkedList<Vec2>& points() const { return points_; }  // exactly as set
    int pointCount() const { return int(points_.size()); }

protected:
    void BuildShapes(const Affine& world) override;
    bool SettingsChanged() const override;

private:
    void AppendVertex(b2Vec2 world);

    ChunkedList<Vec2> points_;
    std::optional<float> builtRadius_;
    float worldRadius_ = 0;
    // World geometry: one two-sided segment per kept vertex pair, or the dot while only one
    // vertex is kept. Blocks that are never reallocated keep each segment at its address as the
    // chain grows, and growing never copies the segments already there.
    ChunkedList<b2EdgeShape, 1024> segments_;
    b2CircleShape dot_;
    std::int32_t dotHandle_ = kNoShape;
    std::size_t keptCount_ = 0;
    b2Vec2 lastKept_{0, 0};
};

}  // namespace engine
