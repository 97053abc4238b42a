#pragma once
// Cuts a simple polygon outline (concave allowed) into convex pieces small enough for Box2D.
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

inline constexpr int kMaxPieceVertices = 8;  // Box2D's limit for one convex polygon

struct ConvexPieces {
    std::vector<std::vector<Vec2>> pieces;  // each convex, counter-clockwise, 3..8 vertices
    std::string problem;                    // empty when the outline was clean; else why not
};

// Either winding. Repeated and collinear points are dropped; an outline that crosses or touches
// itself is cut as far as it goes and reported in `problem`.
ConvexPieces DecomposeOutline(std::span<const Vec2> outline);

}  // namespace engine
