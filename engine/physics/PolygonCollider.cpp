/*
 * Cuts the outline once in object units when the points are set, then places the resulting pieces
 * in the world on each build. This works because an affine transform keeps convex pieces convex,
 * so a moved object needs no new decomposition. Copies take the pieces along but not the world
 * shapes.
 */
#include "engine/physics/PolygonCollider.h"

#include "engine/log/Log.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/WorldShapes.h"

namespace engine {

PolygonCollider::PolygonCollider(const PolygonCollider& other)
    : Behaviour(other), points_(other.points_), pieces_(other.pieces_) {}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ConvexPieces cut = DecomposeOutline(points_);
    pieces_ = std::move(cut.pieces);
    if (!cut.problem.empty() && !points_.empty()) {
        log::Warning("The polygon collider on '{}' ({} points): {}; it keeps {} convex pieces",
                     object().name, points_.size(), cut.problem, pieces_.size());
    }
    RebuildShapes();
}

void PolygonCollider::BuildShapes(const Affine& world) {
    shapes_.clear();
    shapes_.reserve(pieces_.size());  // AddShape keeps addresses: no reallocation below
    for (const auto& piece : pieces_) {
        // Large enough because the decomposition never joins pieces beyond kMaxPieceVertices.
        b2Vec2 corners[kMaxPieceVertices];
        size_t n = 0;
        for (Vec2 p : piece) corners[n++] = physics_detail::ToB2(world.Apply(p));
        b2PolygonShape shape;
        // A piece scaled down to almost nothing is left out, so shapes_ can be shorter than
        // pieces_.
        if (!physics_detail::MakeConvexPolygon({corners, n}, shape)) continue;
        shapes_.push_back(shape);
        AddShape(shapes_.back());
    }
}

}  // namespace engine
