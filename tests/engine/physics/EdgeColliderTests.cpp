/*
 * Drives EdgeCollider through whole-list replacement, growth point by point, moves, radius changes
 * and destruction, checking the results with world queries. The stored point list and the geometry
 * that queries find are checked separately, because repeated points stay in the first without
 * adding to the second. Queries follow changes directly, with no engine step between unless
 * deferred destruction is the subject.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/EdgeCollider.h"

using namespace engine;
using physicstest::kFrame;
using physicstest::PhysicsTest;

TEST_F(PhysicsTest, EdgePointsAreReplacedAsAWhole) {
    auto* edge = Make("stroke")->AddComponent<EdgeCollider>();
    edge->SetPoints({{0, 0}, {2, 0}, {2, 2}});
    EXPECT_EQ(world.OverlapPoint({1, 0}), edge);

    std::vector<Vec2> replacement{{5, 5}, {6, 5}};
    edge->SetPoints(replacement);
    EXPECT_EQ(edge->points(), replacement);
    EXPECT_EQ(world.OverlapPoint({1, 0}), nullptr) << "the old segments are gone";
    EXPECT_EQ(world.OverlapPoint({2, 1}), nullptr);
    EXPECT_EQ(world.OverlapPoint({5.5f, 5}), edge);

    edge->SetPoints({{5, 5}});  // a shorter list replaces too
    EXPECT_EQ(world.OverlapPoint({5.5f, 5}), nullptr);
    EXPECT_EQ(world.OverlapPoint({5, 5}), edge);
    edge->SetPoints({});
    EXPECT_EQ(world.OverlapCircle({5, 5}, 10), nullptr);
    EXPECT_EQ(edge->pointCount(), 0);
}

TEST_F(PhysicsTest, AppendedPointsAddSegmentsAndKeepTheOldOnes) {
    auto* edge = Make("stroke")->AddComponent<EdgeCollider>();
    edge->SetPoints({{0, 0}, {1, 0}});
    edge->SetPoints({{0, 0}, {1, 0}, {1, 1}});  // extends the current list
    EXPECT_EQ(world.OverlapPoint({1, 0.5f}), edge);
    EXPECT_EQ(world.OverlapPoint({0.5f, 0}), edge);

    edge->AddPoint({2, 1});
    edge->AddPoint({2, 1});  // repeated: kept in the points, not in the geometry
    edge->AddPoint({2, 2});
    EXPECT_EQ(edge->points(), (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 1}, {2, 2}}));
    EXPECT_EQ(edge->pointCount(), 6);
    for (Vec2 p : {Vec2{0.5f, 0}, Vec2{1, 0.5f}, Vec2{1.5f, 1}, Vec2{2, 1.5f}})
        EXPECT_EQ(world.OverlapPoint(p), edge) << p.x << ", " << p.y;
    // A closing segment from (2, 2) back to (0, 0) would pass through this point.
    EXPECT_EQ(world.OverlapPoint({1.5f, 1.5f}), nullptr) << "no segment closes the chain";
}

TEST_F(PhysicsTest, AppendingAfterTheObjectMovedPlacesEverythingAtTheNewPlace) {
    Object* o = Make("stroke");
    auto* edge = o->AddComponent<EdgeCollider>();
    edge->SetPoints({{0, 0}, {1, 0}});
    o->localPosition = {10, 0, 0};
    edge->AddPoint({1, 1});  // before any query has seen the move
    // The old segment must not stay behind at x 0 to 1 while only the new one lands at x = 11.
    EXPECT_EQ(world.OverlapPoint({0.5f, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({10.5f, 0}), edge);
    EXPECT_EQ(world.OverlapPoint({11, 0.5f}), edge);
    EXPECT_EQ(world.OverlapPoint({1, 0.5f}), nullptr);
}

TEST_F(PhysicsTest, LongStrokeGrownPointByPointIsFoundAlongItsLength) {
    auto* edge = Make("stroke")->AddComponent<EdgeCollider>();
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        float t = float(i) * 0.01f;
        edge->AddPoint({t, std::sin(t)});
        if (i % 1000 == 999) {  // a query every so often, as the checker does while drawing
            EXPECT_EQ(world.OverlapCircle({t, std::sin(t)}, 0.001f), edge);
        }
    }
    EXPECT_EQ(edge->pointCount(), n);
    // Halfway between vertices 2500 and 2501, at 25.005. The chord there strays from the curve by
    // at most about 0.0000125 (0.01 squared over 8), well inside the 0.001 radius.
    float mid = float(n / 2) * 0.01f + 0.005f;
    EXPECT_EQ(world.OverlapCircle({mid, std::sin(mid)}, 0.001f), edge);
    // Unit normal of y = sin(x), from the tangent (1, cos x). Stepping 0.05 along it makes the
    // true distance known, so 0.045 must miss and 0.055 must hit.
    Vec2 normal = Vec2{-std::cos(mid), 1} * (1 / std::sqrt(1 + std::cos(mid) * std::cos(mid)));
    Vec2 beside = Vec2{mid, std::sin(mid)} + normal * 0.05f;
    EXPECT_EQ(world.OverlapCircle(beside, 0.045f), nullptr);
    EXPECT_EQ(world.OverlapCircle(beside, 0.055f), edge);
    Rect b = edge->bounds();
    EXPECT_NEAR(b.x, 0, 1e-4f);
    // The last point is at 4999 * 0.01 = 49.99, and the bounds add no padding at the default
    // radius.
    EXPECT_NEAR(b.x + b.w, float(n - 1) * 0.01f, 1e-3f);
    EXPECT_NEAR(b.y + b.h, 1, 1e-3f);
}

TEST_F(PhysicsTest, CoincidentPointsActAsASinglePoint) {
    const Vec2 p{3, 4};
    // The last chain differs by a millionth, so its points are unequal as values yet must still
    // count as one place.
    const std::vector<std::vector<Vec2>> chains = {
        {p}, {p, p}, {p, p, p, p}, {p, p + Vec2{1e-6f, -1e-6f}, p}};
    for (const auto& points : chains) {
        SCOPED_TRACE(std::to_string(points.size()) + " points");
        Object* o = Make("dot");
        auto* edge = o->AddComponent<EdgeCollider>();
        edge->SetPoints(points);
        EXPECT_EQ(edge->points(), points);
        EXPECT_EQ(world.OverlapPoint(p), edge);
        EXPECT_EQ(world.OverlapPoint(p + Vec2{0.01f, 0}), nullptr);
        // Touching exactly counts as a hit.
        EXPECT_EQ(world.OverlapCircle(p + Vec2{0.3f, 0}, 0.3f), edge);
        EXPECT_EQ(world.OverlapCircle(p + Vec2{0.3f, 0}, 0.29f), nullptr);
        edge->edgeRadius = 0.2f;
        EXPECT_EQ(world.OverlapPoint(p + Vec2{0, 0.19f}), edge);
        EXPECT_EQ(world.OverlapPoint(p + Vec2{0, 0.21f}), nullptr);
        // With radius 0.2 the dot becomes a disc 0.4 wide, starting at x = 2.8.
        Rect b = edge->bounds();
        EXPECT_NEAR(b.w, 0.4f, 1e-4f);
        EXPECT_NEAR(b.x, p.x - 0.2f, 1e-4f);

        edge->AddPoint(p + Vec2{1, 0});  // a second distinct point makes it a segment
        EXPECT_EQ(world.OverlapPoint(p + Vec2{0.5f, 0.1f}), edge);
        // Removed at once, or this dot would still answer at the same spot for the next chain.
        engine.DestroyImmediate(o);
    }
}

TEST_F(PhysicsTest, EdgeRadiusChangeIsSeenByTheNextQuery) {
    auto* edge = Make("stroke")->AddComponent<EdgeCollider>();
    edge->SetPoints({{0, 0}, {4, 0}});
    EXPECT_EQ(world.OverlapPoint({2, 0.3f}), nullptr);
    edge->edgeRadius = 0.5f;
    EXPECT_EQ(world.OverlapPoint({2, 0.3f}), edge);
    edge->AddPoint({4, 4});
    // 0.4 from the appended vertical segment at x = 4, inside the 0.5 radius.
    EXPECT_EQ(world.OverlapPoint({4.4f, 2}), edge) << "appended segments get the radius too";
}

TEST_F(PhysicsTest, ALongChainLeavesTheWorldWholeAndItsPlaceIsFreeForTheNext) {
    // Zigzags of a thousand points: many broad-phase blocks each.
    auto zigzag = [](float y0) {
        std::vector<Vec2> points;
        for (int i = 0; i < 1000; ++i) points.push_back({0.01f * float(i), y0 + float(i % 2)});
        return points;
    };
    // The chains span y 0 to 1 and 5 to 6, so no vertex of one can be answered by the other.
    const std::vector<Vec2> first = zigzag(0), second = zigzag(5);
    Object* a = Make("first");
    auto* edgeA = a->AddComponent<EdgeCollider>();
    edgeA->SetPoints(first);
    auto* edgeB = Make("second")->AddComponent<EdgeCollider>();
    for (Vec2 p : second) edgeB->AddPoint(p);
    EXPECT_EQ(world.OverlapCircleAll({5, 3}, 10), (std::vector<Collider*>{edgeA, edgeB}))
        << "each chain once, however many of its blocks touch";

    engine.Destroy(a);
    EXPECT_EQ(world.OverlapPoint(first[500]), edgeA) << "it still answers until the frame ends";
    engine.Step(kFrame);
    // Every vertex is tried, so a leftover or wrongly removed stretch of either chain would show.
    // ASSERT stops at the first failure instead of repeating it up to a thousand times.
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(world.OverlapPoint(first[i]), nullptr) << "vertex " << i;
        ASSERT_EQ(world.OverlapPoint(second[i]), edgeB) << "vertex " << i;
    }

    // Reuses the first chain's coordinates, this time grown point by point, and must be listed
    // after the older edgeB.
    auto* edgeC = Make("third")->AddComponent<EdgeCollider>();
    for (Vec2 p : first) edgeC->AddPoint(p);
    EXPECT_EQ(world.OverlapCircleAll({5, 3}, 10), (std::vector<Collider*>{edgeB, edgeC}));
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(world.OverlapPoint(first[i]), edgeC) << "vertex " << i;
}
