/*
 * Follows colliders in and out of the physics world as objects are activated, disabled, destroyed,
 * copied, moved, reparented or torn down. Tests change the state and query straight away, so an
 * update that waited for a frame would show; the exceptions are the Destroy calls, which take
 * effect when Step runs. The last two tests build engines of their own, to vary whether a world is
 * present and which of the two ends first.
 */
#include <memory>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"

using namespace engine;
using physicstest::kFrame;
using physicstest::PhysicsTest;

TEST_F(PhysicsTest, InactiveAndDisabledCollidersAreNotFound) {
    Object* parent = Make("parent");
    Object* child = Make("child", 0, parent);
    auto* box = child->AddComponent<BoxCollider>();
    ASSERT_EQ(world.OverlapPoint({0, 0}), box);

    parent->SetActive(false);
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    // The count shows that the collider left the world, rather than being filtered out of the
    // results.
    EXPECT_EQ(world.colliderCount(), 0);
    parent->SetActive(true);
    EXPECT_EQ(world.OverlapPoint({0, 0}), box);

    box->SetEnabled(false);
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    box->SetEnabled(true);
    EXPECT_EQ(world.OverlapPoint({0, 0}), box);

    Object* hidden = Make("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<CircleCollider>();  // added while inactive: never registered
    EXPECT_EQ(world.colliderCount(), 1);
}

TEST_F(PhysicsTest, DestroyedCollidersAreNotFound) {
    Object* a = Make("a");
    a->AddComponent<BoxCollider>();
    // Three ways out are tried: destroying the object, destroying just the component, and
    // DestroyImmediate, which needs no Step.
    engine.Destroy(a);
    EXPECT_NE(world.OverlapPoint({0, 0}), nullptr) << "it still answers until the frame ends";
    engine.Step(kFrame);
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);

    auto* b = Make("b")->AddComponent<BoxCollider>();
    engine.Destroy(b);
    engine.Step(kFrame);
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);

    Object* c = Make("c");
    c->AddComponent<EdgeCollider>()->SetPoints({{-1, 0}, {1, 0}});
    engine.DestroyImmediate(c);
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(world.colliderCount(), 0);
}

TEST_F(PhysicsTest, TemplatesAreNeverRegisteredButTheirCopiesAre) {
    Object* prefab = engine.CreateTemplate("zone");
    prefab->layer = 10;
    auto* original = prefab->AddComponent<PolygonCollider>();
    original->SetPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    // Created outside the engine, so it stays unregistered until Adopt below.
    auto detached = Object::Create("detached");
    detached->AddComponent<BoxCollider>();
    EXPECT_EQ(world.colliderCount(), 0);
    EXPECT_EQ(world.OverlapPoint({1, 1}), nullptr);

    Object* copy = engine.Instantiate(*prefab, Vec3{10, 0, 0}, 0);
    auto* copied = copy->GetComponent<PolygonCollider>();
    EXPECT_EQ(world.colliderCount(), 1);
    EXPECT_EQ(world.OverlapPoint({1, 1}), nullptr);
    // The template's (1, 1) moved by the spawn offset of 10; the mask also shows that layer 10 was
    // copied.
    EXPECT_EQ(world.OverlapPoint({11, 1}, LayerBit(10)), copied);
    EXPECT_EQ(copied->points(), original->points());

    Object* adopted = engine.Adopt(detached);
    EXPECT_EQ(world.OverlapPoint({0, -0.4f}), adopted->GetComponent<BoxCollider>());
}

TEST_F(PhysicsTest, ShapesFollowTheirObjectsTransformBeforeTheNextQuery) {
    Object* o = Make("o");
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {4, 1};

    // At x = 10 the box covers 8 to 12; turned by 90 degrees it reaches 2 up and down instead.
    o->localPosition = {10, 0, 0};
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({11.9f, 0}), box);

    o->localRotation = 90;
    EXPECT_EQ(world.OverlapPoint({11.9f, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({10, 1.9f}), box);

    o->localRotation = 0;
    o->localScale = {1, 3, 1};
    EXPECT_EQ(world.OverlapPoint({10, 1.4f}), box);
    EXPECT_EQ(world.OverlapPoint({10, 1.6f}), nullptr);
    Rect b = box->bounds();
    // Width 4 around x = 10 starts at 8; height 1 scaled by 3 around y = 0 starts at -1.5.
    EXPECT_NEAR(b.x, 8, 1e-4f);
    EXPECT_NEAR(b.y, -1.5f, 1e-4f);
    EXPECT_NEAR(b.w, 4, 1e-4f);
    EXPECT_NEAR(b.h, 3, 1e-4f);

    box->size = {1, 1};  // settings are read again too
    EXPECT_EQ(world.OverlapPoint({11, 0}), nullptr);
}

TEST_F(PhysicsTest, ShapesFollowTheParentChain) {
    Object* left = Make("left");
    Object* right = Make("right");
    right->localPosition = {20, 0, 0};
    right->localScale = {2, 2, 1};
    Object* child = Make("child", 0, left);
    child->localPosition = {1, 0, 0};
    auto* circle = child->AddComponent<CircleCollider>();
    auto* edge = child->AddComponent<EdgeCollider>();
    edge->SetPoints({{0, 1}, {0, 3}});

    // The child now sits at (1, 5), and the edge's local y of 1 to 3 becomes 6 to 8.
    left->localPosition = {0, 5, 0};
    EXPECT_EQ(world.OverlapPoint({1, 5}), circle);
    EXPECT_EQ(world.OverlapPoint({1, 7}), edge);

    child->SetParent(right, false);  // keeps its local placement: now scaled by 2 at x = 20
    EXPECT_EQ(world.OverlapPoint({1, 5}), nullptr);
    // The child lands at x = 20 + 2 * 1 = 22, and the edge spans y 2 to 6, so 5 hits and 6.5
    // misses.
    EXPECT_EQ(world.OverlapPoint({22.9f, 0}), circle);
    EXPECT_EQ(world.OverlapPoint({22, 5}), edge);
    EXPECT_EQ(world.OverlapPoint({22, 6.5f}), nullptr);

    // Half a turn about (20, 0) takes the child to x = 18 and the edge to y -2 to -6.
    right->localRotation = 180;
    EXPECT_EQ(world.OverlapPoint({18, 0}), circle);
    EXPECT_EQ(world.OverlapPoint({18, -5}), edge);
}

TEST_F(PhysicsTest, WorldAndEngineMayEndInEitherOrder) {
    auto early = std::make_unique<PhysicsWorld>();
    {
        // Engine first: its teardown must take both colliders out of the world that outlives it.
        Engine e;
        e.services.physics = early.get();
        e.CreateObject("o")->AddComponent<BoxCollider>();
        e.CreateObject("p")->AddComponent<EdgeCollider>()->SetPoints({{0, 0}, {1, 1}});
        EXPECT_EQ(early->colliderCount(), 2);
    }
    EXPECT_EQ(early->colliderCount(), 0);
    EXPECT_EQ(early->OverlapPoint({0, 0}), nullptr);

    Engine e;
    {
        // World first: the collider is left behind in a live engine, which is destroyed only when
        // the test returns.
        PhysicsWorld shortLived;
        e.services.physics = &shortLived;
        e.CreateObject("o")->AddComponent<BoxCollider>();
    }
    e.services.physics = nullptr;  // the engine's teardown must not reach the dead world
}

TEST_F(PhysicsTest, ColliderWithoutAWorldWarns) {
    // Attached before the collider is added, since the warning may come from AddComponent.
    log::LogCapture capture;
    Engine bare;
    auto* box = bare.CreateObject("lonely")->AddComponent<BoxCollider>();
    EXPECT_FALSE(box->inWorld());
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, "'lonely'"));
}
