#pragma once
// PolygonCollider: a solid outline in its object's space, concave allowed. It is cut into
// convex pieces when the points are set; a broken outline keeps the pieces that could be cut.
#include <box2d/b2_polygon_shape.h>

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class PolygonCollider : public Behaviour<PolygonCollider, Collider> {
public:
    PolygonCollider() = default;
    PolygonCollider(const PolygonCollider& other);

    // Replaces the outline (object units, either winding). Logs a warning when the outline
    // repeats itself into nothing, crosses or touches itself.
    void SetPoints(std::vector<Vec2> points);
    const std::vector<Vec2>& points() const { return points_; }
    // Convex pieces the outline was cut into.
    int pieceCount() const { return int(pieces_.size()); }

protected:
    void BuildShapes(const Affine& world) override;

private:
    std::vector<Vec2> points_;
    std::vector<std::vector<Vec2>> pieces_;  // object units
    std::vector<b2PolygonShape> shapes_;     // world units, one per usable piece
};

}  // namespace engine
