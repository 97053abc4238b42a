/*
 * Tests DecomposeOutline by properties of its result rather than by exact cuts. Good outlines must
 * give strictly convex, counter-clockwise pieces whose areas add up to the outline's area, while
 * broken ones must give a non-empty problem text. Small helpers measure area, check turns and
 * generate the larger outlines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/physics/ConvexDecomposition.h"

using namespace engine;

namespace {

// Shoelace sum, signed: positive for counter-clockwise, negative for clockwise. The clockwise L
// below has area 5 and gives -10.
float TwiceArea(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice;
}

bool StrictlyConvexCounterClockwise(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        Vec2 u = b - a, v = c - b;
        // A zero cross product fails too, so straight runs and repeated neighbours are rejected
        // along with right turns.
        if (u.x * v.y - u.y * v.x <= 0) return false;
    }
    return true;
}

std::vector<Vec2> RegularPolygon(int n, float radius) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        float t = 2 * std::numbers::pi_v<float> * float(i) / float(n);
        p.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
    return p;
}

// Alternates radius 3 and 1 at even angles, which makes the inner points reflex corners; Star(7)
// has 14 points.
std::vector<Vec2> Star(int spikes) {
    std::vector<Vec2> p;
    for (int i = 0; i < 2 * spikes; ++i) {
        float t = std::numbers::pi_v<float> * float(i) / float(spikes);
        float r = i % 2 == 0 ? 3.0f : 1.0f;
        p.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return p;
}

}  // namespace

TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverTheOutlineExactly) {
    struct Case {
        std::string name;
        std::vector<Vec2> outline;
        size_t maxPieces;
    };
    std::vector<Vec2> clockwiseL{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}};
    // Without its duplicates and (1, 2), which lies on the top side, this is a square of side 2,
    // hence one piece.
    std::vector<Vec2> withRepeats{{0, 0}, {0, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 0}};
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise L", clockwiseL, 2},
        {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 3},
        {"32-gon", RegularPolygon(32, 2), 8},
        {"star", Star(7), 14},
        {"repeats and straight runs", withRepeats, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvexPieces cut = DecomposeOutline(c.outline);
        EXPECT_EQ(cut.problem, "");
        ASSERT_FALSE(cut.pieces.empty());
        EXPECT_LE(cut.pieces.size(), c.maxPieces);
        float total = 0;
        for (const auto& piece : cut.pieces) {
            EXPECT_GE(piece.size(), 3u);
            EXPECT_LE(piece.size(), size_t(kMaxPieceVertices));
            EXPECT_TRUE(StrictlyConvexCounterClockwise(piece));
            total += TwiceArea(piece);
        }
        // Each piece adds positive area, so a gap or an overlap alone would shift the total; abs
        // allows for clockwise input.
        EXPECT_NEAR(total, std::abs(TwiceArea(c.outline)), 1e-3f);
    }
}

TEST(ConvexDecomposition, BrokenOutlinesAreReportedNotAsserted) {
    struct Case {
        std::string name;
        std::vector<Vec2> outline;
    };
    // The bow tie's signed area cancels to 0, but the lopsided crossing sums to -12, so an area
    // check alone would not catch it.
    const Case cases[] = {
        {"empty", {}},
        {"one point repeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {1, 0}}},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        {"lopsided crossing", {{0, 0}, {4, 4}, {4, 0}, {0, 1}}},
        {"not finite", {{0, 0}, {NAN, 1}, {INFINITY, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvexPieces cut = DecomposeOutline(c.outline);
        EXPECT_NE(cut.problem, "");
        // A reported problem may still come with pieces, and those must be valid.
        for (const auto& piece : cut.pieces) {
            EXPECT_LE(piece.size(), size_t(kMaxPieceVertices));
            EXPECT_TRUE(StrictlyConvexCounterClockwise(piece));
        }
    }
}
