/*
 * Tracks registered colliders and answers overlap queries in two stages. The tree yields blocks of
 * shapes whose fattened boxes meet the query box, then Query checks the layer, the caller's skip
 * test, each shape's own box and finally the exact distance. Transforms are synced before the tree
 * is searched, since stale boxes would miss moved colliders. The tree visits blocks in no useful
 * order, so order_, handed out at registration, decides which collider comes first.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldShapes.h"

namespace engine {

using physics_detail::DistanceToShape;
using physics_detail::ToB2;

namespace {
template <class F>
struct TreeVisitor {
    F visit;
    bool QueryCallback(int32 proxy) { return visit(proxy); }
};
}  // namespace

PhysicsWorld::PhysicsWorld() : tree_(std::make_unique<b2DynamicTree>()) {}

// Surviving colliders drop their link and their blocks, whose proxies die with the tree. The
// pointers are not owned, so a collider must be unregistered before it is destroyed.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->blocks_.clear();
        c->hasBounds_ = false;
    }
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world_) return;
    if (LayerBit(collider.layer()) == 0)
        log::Warning("The collider on '{}' is on layer {}, outside 0..31: no layer mask finds it",
                     collider.object().name, collider.layer());
    // The link is set before RebuildShapes and, in Unregister, cleared only after DropShapes, so
    // both run while the collider still points at this world.
    collider.world_ = this;
    collider.order_ = nextOrder_++;
    colliders_.push_back(&collider);
    collider.RebuildShapes();
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world_ != this) return;
    collider.DropShapes();
    std::erase(colliders_, &collider);
    collider.world_ = nullptr;
}

// The tree keeps the block's address as user data, so the block must not move while its proxy
// exists.
std::int32_t PhysicsWorld::AddProxy(physics_detail::ShapeBlock& block) {
    return tree_->CreateProxy(block.box, &block);
}

void PhysicsWorld::MoveProxy(const physics_detail::ShapeBlock& block) {
    // Reinserts only when the block's box left the fattened one the tree keeps.
    tree_->MoveProxy(block.proxy, block.box, b2Vec2(0, 0));
}

void PhysicsWorld::RemoveProxy(std::int32_t proxy) {
    tree_->DestroyProxy(proxy);
}

void PhysicsWorld::SyncTransforms() {
    for (Collider* c : colliders_) c->SyncShapes();
}

template <class Skip, class Hit>
void PhysicsWorld::Query(Vec2 centre, float radius, std::uint32_t layerMask, Skip&& skip,
                         Hit&& hit) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) {
        log::Warning("An overlap query at ({}, {}) was ignored: not a finite position", centre.x,
                     centre.y);
        return;
    }
    if (!(radius >= 0) || !std::isfinite(radius)) {
        log::Warning("An overlap query with radius {} was treated as a point query", radius);
        radius = 0;
    }
    SyncTransforms();
    b2Vec2 c = ToB2(centre);
    // A point query has radius 0 and so reaches 0.0001, which also gives the box a non-zero size.
    float reach = radius + kTouchTolerance;
    b2AABB box;
    box.lowerBound = {c.x - reach, c.y - reach};
    box.upperBound = {c.x + reach, c.y + reach};
    auto visit = [&](int32 proxy) {
        const auto& block =
            *static_cast<const physics_detail::ShapeBlock*>(tree_->GetUserData(proxy));
        Collider& owner = *block.owner;
        // Returning true continues the search; false would end it. Skipping here saves the
        // distance tests below.
        if ((layerMask & LayerBit(owner.layer())) == 0 || skip(owner)) return true;
        // One touching shape answers for the collider.
        for (std::size_t i = 0; i < block.count; ++i) {
            const b2Shape* shape = block.shapes[i];
            if (shape && b2TestOverlap(block.boxes[i], box) &&
                DistanceToShape(*shape, c) <= reach) {
                hit(owner);
                break;
            }
        }
        return true;
    };
    TreeVisitor<decltype(visit)> visitor{visit};
    tree_->Query(&visitor, box);
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    return OverlapCircle(point, 0, layerMask);
}

Collider* PhysicsWorld::OverlapCircle(Vec2 centre, float radius, std::uint32_t layerMask) {
    Collider* first = nullptr;
    // Skip prunes colliders that cannot beat the current one, so each hit lowers the order.
    // Visiting orders 5, 9, 2 accepts 5, prunes 9 and ends with 2.
    Query(
        centre, radius, layerMask,
        [&](const Collider& c) { return first && c.order_ >= first->order_; },
        [&](Collider& c) { first = &c; });
    return first;
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius,
                                                      std::uint32_t layerMask) {
    std::vector<Collider*> found;
    // A collider can own several blocks and be hit in more than one. A new stamp per query marks
    // those already found without having to clear old marks.
    std::uint64_t stamp = ++queryCount_;
    Query(
        centre, radius, layerMask, [&](const Collider& c) { return c.queryStamp_ == stamp; },
        [&](Collider& c) {
            c.queryStamp_ = stamp;
            found.push_back(&c);
        });
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    return found;
}

}  // namespace engine
