/*
 * Pins down what point and circle queries return for box, circle, polygon and edge colliders:
 * which shapes count as hit, in what order, and under which layer mask. Many test points sit just
 * inside or just outside a boundary, so a query that used bounding boxes or filled an open chain
 * would fail. The single-result queries give the earliest registered match, or null. The last test
 * feeds in degenerate shapes and non-finite numbers and checks the warnings logged.
 */
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// The shape field names the builder a row belongs to; rows for other shapes are skipped.
struct PointCase {
    std::string shape;
    Vec2 point;
    bool hit;
};

}  // namespace

TEST_F(PhysicsTest, PointAndZeroRadiusCircleAgreeOnEveryShapeKind) {
    // The box covers [0, 2] x [-0.5, 0.5], the circle has its centre at (0, 1) and radius 1, and
    // the triangle's slanted side is x + y = 2.
    std::map<std::string, std::function<Collider*(Object*)>> builders = {
        {"box",
         [](Object* o) -> Collider* {
             auto* c = o->AddComponent<BoxCollider>();
             c->size = {2, 1};
             c->offset = {1, 0};
             return c;
         }},
        {"circle",
         [](Object* o) -> Collider* {
             auto* c = o->AddComponent<CircleCollider>();
             c->radius = 1;
             c->offset = {0, 1};
             return c;
         }},
        {"triangle",
         [](Object* o) -> Collider* {
             auto* c = o->AddComponent<PolygonCollider>();
             c->SetPoints({{0, 0}, {0, 2}, {2, 0}});  // clockwise on purpose
             return c;
         }},
        {"edge",
         [](Object* o) -> Collider* {
             auto* c = o->AddComponent<EdgeCollider>();
             c->SetPoints({{0, 0}, {2, 0}, {2, 2}});
             return c;
         }},
        {"thick edge",
         [](Object* o) -> Collider* {
             auto* c = o->AddComponent<EdgeCollider>();
             c->SetPoints({{0, 0}, {2, 0}});
             c->edgeRadius = 0.1f;
             return c;
         }},
    };
    // For the circle, (0.75, 0.35) is about 0.992 from the centre and (0.75, 0.3) about 1.026. For
    // the thick edge, (2.05, -0.05) is about 0.071 from the end point, so the radius reaches past
    // the ends too.
    const PointCase cases[] = {
        {"box", {1.9f, 0.4f}, true},
        {"box", {0.05f, -0.45f}, true},
        {"box", {2.05f, 0}, false},
        {"box", {1, 0.55f}, false},
        {"circle", {0, 1.9f}, true},
        {"circle", {0.75f, 0.35f}, true},
        {"circle", {0, 2.05f}, false},
        {"circle", {0.75f, 0.3f}, false},
        {"triangle", {0.5f, 0.5f}, true},
        {"triangle", {0.95f, 0.95f}, true},
        {"triangle", {1.05f, 1.05f}, false},
        {"triangle", {-0.01f, 1}, false},
        {"edge", {1, 0}, true},
        {"edge", {2, 1.5f}, true},
        {"edge", {0, 0}, true},
        {"edge", {1, 0.01f}, false},
        {"edge", {1, 1}, false},
        {"thick edge", {1, 0.09f}, true},
        {"thick edge", {2.05f, -0.05f}, true},
        {"thick edge", {1, -0.11f}, false},
    };
    for (const auto& [shape, build] : builders) {
        Object* o = Make(shape);
        Collider* c = build(o);
        for (const PointCase& pc : cases) {
            if (pc.shape != shape) continue;
            SCOPED_TRACE(shape + " at (" + std::to_string(pc.point.x) + ", " +
                         std::to_string(pc.point.y) + ")");
            EXPECT_EQ(world.OverlapPoint(pc.point), pc.hit ? c : nullptr);
            EXPECT_EQ(world.OverlapCircle(pc.point, 0), pc.hit ? c : nullptr);
        }
        // The shapes overlap near the origin, so each must be gone before the next is built or it
        // could answer first.
        engine.DestroyImmediate(o);
    }
    EXPECT_EQ(world.colliderCount(), 0);
}

TEST_F(PhysicsTest, CircleMeasuresDistanceToTheShapeNotItsBox) {
    auto* box = Make("box")->AddComponent<BoxCollider>();
    box->offset = {0.5f, 0.5f};  // the unit square [0,1] x [0,1]
    EXPECT_EQ(world.OverlapCircle({0.5f, 0.5f}, 0.01f), box) << "centre inside counts";
    EXPECT_EQ(world.OverlapCircle({1.5f, 0.5f}, 0.5f), box) << "touching a side";
    EXPECT_EQ(world.OverlapCircle({1.5f, 0.5f}, 0.49f), nullptr);
    // (1.3, 1.4) is 0.5 from the corner: its bounding box would be hit by far smaller circles.
    EXPECT_EQ(world.OverlapCircle({1.3f, 1.4f}, 0.5f), box);
    EXPECT_EQ(world.OverlapCircle({1.3f, 1.4f}, 0.49f), nullptr);

    auto* circle = Make("circle")->AddComponent<CircleCollider>();
    circle->offset = {5, 0};
    circle->radius = 1;
    // The centres are 2 apart and the collider's radius is 1, which leaves a gap of exactly 1.
    EXPECT_EQ(world.OverlapCircle({7, 0}, 1.0f), circle);
    EXPECT_EQ(world.OverlapCircle({7, 0}, 0.99f), nullptr);
}

TEST_F(PhysicsTest, CircleAgainstAnEdgeChain) {
    auto* chain = Make("chain")->AddComponent<EdgeCollider>();
    chain->SetPoints({{0, 0}, {0, 0}, {4, 0}, {4, 3}});  // zero-length first segment
    // The corner rows are (0.3, -0.4) from (4, 0), a distance of 0.5. The last centre is 1.5 above
    // the floor, 2 from the upright, and right on the line that would close the chain.
    struct Case {
        Vec2 centre;
        float radius;
        bool hit;
    } cases[] = {
        {{2, 0.5f}, 0.5f, true},     {{2, 0.5f}, 0.49f, false},   // beside a segment
        {{2, -0.5f}, 0.5f, true},    {{2, -0.5f}, 0.49f, false},  // both sides count
        {{-0.3f, 0}, 0.3f, true},    {{-0.3f, 0}, 0.29f, false},  // near the repeated start
        {{4.5f, 1.5f}, 0.5f, true},  {{4.5f, 1.5f}, 0.49f, false},
        {{4.3f, -0.4f}, 0.5f, true}, {{4.3f, -0.4f}, 0.49f, false},  // round the corner
        {{2, 1.5f}, 1.0f, false},  // inside the bend, away from both arms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.centre.x) + ", " + std::to_string(c.centre.y) + " r " +
                     std::to_string(c.radius));
        EXPECT_EQ(world.OverlapCircle(c.centre, c.radius), c.hit ? chain : nullptr);
        // Size 1 even where several segments are in reach: the chain is one collider.
        EXPECT_EQ(world.OverlapCircleAll(c.centre, c.radius).size(), c.hit ? 1u : 0u);
    }
}

TEST_F(PhysicsTest, LayerMasksSelectByTheObjectsLayer) {
    Object* zone = Make("zone", 10);
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    auto* start = Make("start", 3)->AddComponent<CircleCollider>();

    // Layer n is bit n of the mask, so 1024 is layer 10, while 512 and 2048 are its neighbours 9
    // and 11.
    EXPECT_EQ(world.OverlapPoint({0, 0}, 1024), zoneBox);
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerBit(10)), zoneBox);
    EXPECT_EQ(world.OverlapPoint({0, 0}, 512 | 2048), nullptr);
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerBit(3)), start);
    EXPECT_EQ(world.OverlapPoint({0, 0}, 0), nullptr);
    // Listed in registration order, not by layer number: zone on 10 comes before start on 3.
    EXPECT_EQ(world.OverlapCircleAll({0, 0}, 0.1f, LayerBit(3) | LayerBit(10)),
              (std::vector<Collider*>{zoneBox, start}));
    EXPECT_EQ(world.OverlapCircleAll({0, 0}, 0.1f, ~LayerBit(10)), (std::vector<Collider*>{start}));

    zone->layer = 4;  // read at query time
    EXPECT_EQ(world.OverlapPoint({0, 0}, 1024), nullptr);
    EXPECT_EQ(world.OverlapPoint({0, 0}, LayerBit(4)), zoneBox);
}

TEST_F(PhysicsTest, ResultsFollowRegistrationOrderEachColliderOnce) {
    auto* b = Make("b")->AddComponent<BoxCollider>();
    auto* chain = Make("chain")->AddComponent<EdgeCollider>();
    // Four segments circling the origin with a small gap at the end; each is in reach of the
    // circle below, yet the chain may appear only once.
    chain->SetPoints({{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {-0.4f, 0.4f}, {-0.4f, -0.3f}});
    auto* a = Make("a")->AddComponent<CircleCollider>();
    EXPECT_EQ(world.OverlapCircleAll({0, 0}, 1), (std::vector<Collider*>{b, chain, a}));
    EXPECT_EQ(world.OverlapCircle({0, 0}, 1), b);

    b->SetEnabled(false);
    b->SetEnabled(true);  // registered again, now last
    EXPECT_EQ(world.OverlapCircleAll({0, 0}, 1), (std::vector<Collider*>{chain, a, b}));
    EXPECT_EQ(world.OverlapCircle({0, 0}, 1), chain);
    // The chain is first in order but its nearest line is 0.4 away, so the next one, a, answers
    // ahead of b.
    EXPECT_EQ(world.OverlapPoint({0, 0}), a) << "the chain's line is not at the centre";
}

TEST_F(PhysicsTest, ConcavePolygonLeavesItsNotchEmpty) {
    auto* u = Make("u")->AddComponent<PolygonCollider>();
    u->SetPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    // One convex piece could not leave the notch out.
    EXPECT_GE(u->pieceCount(), 2);
    for (Vec2 p : {Vec2{0.5f, 2.5f}, Vec2{2.5f, 2.5f}, Vec2{1.5f, 0.5f}, Vec2{0.99f, 2.9f}})
        EXPECT_EQ(world.OverlapPoint(p), u) << p.x << ", " << p.y;
    // Inside the notch, which spans x 1 to 2 and y 1 to 3: open middle, just above the floor, just
    // off the left arm.
    for (Vec2 p : {Vec2{1.5f, 2}, Vec2{1.5f, 1.05f}, Vec2{1.05f, 2.9f}})
        EXPECT_EQ(world.OverlapPoint(p), nullptr) << p.x << ", " << p.y;
    EXPECT_EQ(world.OverlapCircle({1.5f, 2}, 0.45f), nullptr);
    // The centre is 0.5 from both arms and 1 from the floor.
    EXPECT_EQ(world.OverlapCircle({1.5f, 2}, 0.5f), u);
    Rect b = u->bounds();
    EXPECT_NEAR(b.x, 0, 1e-4f);
    EXPECT_NEAR(b.w, 3, 1e-4f);
    EXPECT_NEAR(b.h, 3, 1e-4f);
}

TEST_F(PhysicsTest, BadInputWarnsAndFallsBackSafely) {
    log::LogCapture capture;
    auto* flat = Make("flat")->AddComponent<BoxCollider>();
    // Zero width: the query at (0, 0.5) lies on the line it collapses to, and must still find
    // nothing.
    flat->size = {0, 2};
    auto* line = Make("line")->AddComponent<PolygonCollider>();
    line->SetPoints({{20, 0}, {21, 0}, {22, 0}, {22, 0}});
    Make("bow tie")->AddComponent<PolygonCollider>()->SetPoints(
        {{10, 0}, {12, 2}, {12, 0}, {10, 2}});
    // Two squares traced as one outline that touches itself at (31, 1).
    auto* touching = Make("touching")->AddComponent<PolygonCollider>();
    touching->SetPoints({{30, 0}, {31, 0}, {31, 1}, {32, 1}, {32, 2}, {31, 2}, {31, 1}, {30, 1}});

    // Queried before the log is checked, so warnings raised only when shapes are rebuilt for a
    // query are captured too.
    EXPECT_EQ(world.OverlapPoint({0, 0.5f}), nullptr);
    for (const char* name : {"'flat'", "'line'", "'bow tie'", "'touching'"})
        EXPECT_TRUE(capture.Contains(spdlog::level::warn, name)) << name;
    EXPECT_EQ(line->pieceCount(), 0);
    EXPECT_EQ(world.OverlapPoint({21, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({30.5f, 0.5f}), touching) << "both squares stay usable";
    EXPECT_EQ(world.OverlapPoint({31.5f, 1.5f}), touching);
    // Inside the outline's bounding box but in neither square.
    EXPECT_EQ(world.OverlapPoint({31.5f, 0.5f}), nullptr);

    capture.Clear();
    EXPECT_EQ(world.OverlapPoint({NAN, 0}), nullptr);
    EXPECT_EQ(world.OverlapCircle({30.5f, 0.5f}, -1), touching) << "a negative radius is a point";
    // One warning for the NaN point and one for the negative radius.
    EXPECT_EQ(capture.Count(spdlog::level::warn), 2);

    capture.Clear();
    flat->object().localPosition = {1, 1, 0};  // moving a bad box does not warn again
    world.OverlapPoint({0, 0});
    EXPECT_EQ(capture.Count(spdlog::level::warn), 0);

    Object* lost = Make("lost");
    lost->AddComponent<CircleCollider>();
    // A NaN position takes the collider out of the results, and the second query must not log
    // again. Making the position finite brings it back.
    lost->localPosition = {NAN, 0, 0};
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(capture.Count(spdlog::level::warn), 1) << "a broken transform warns once";
    lost->localPosition = {0, 0, 0};
    EXPECT_NE(world.OverlapPoint({0, 0}), nullptr);
}
