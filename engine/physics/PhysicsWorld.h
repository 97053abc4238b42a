#pragma once
// PhysicsWorld: the static colliders of one engine and the overlap queries over them. Box2D
// supplies the shapes and the broad phase; nothing is simulated. The platform owns one, sets
// `engine.services.physics` to it and adds it with `engine.AddSystem`.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

class b2DynamicTree;
class b2Shape;
struct b2AABB;

namespace engine {

class Collider;
namespace physics_detail {
struct ShapeBlock;
}

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
// The mask bit of a collision layer (0..31); 0 for a layer out of range.
constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? std::uint32_t{1} << layer : 0;
}
// Distances up to this (world units) count as touching, so a point on an edge is found.
inline constexpr float kTouchTolerance = 1e-4f;

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;  // colliders still registered simply forget this world
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The first collider (registration order) whose shape contains the point; for an edge
    // collider, whose line passes within its edge radius. nullptr when none.
    Collider* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);
    // The first collider (registration order) within `radius` world units of `centre`, edges of
    // solid shapes included. Radius 0 is the point test.
    Collider* OverlapCircle(Vec2 centre, float radius, std::uint32_t layerMask = kAllLayers);
    // Every collider OverlapCircle could return, each once, in registration order.
    std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius,
                                            std::uint32_t layerMask = kAllLayers);

    // Colliders registered now (active, enabled, in this engine's world).
    int colliderCount() const { return int(colliders_.size()); }
    // Brings every shape up to its object's transform; queries do this themselves.
    void SyncTransforms();
    void BeginFrame(Engine&) override { SyncTransforms(); }

private:
    friend class Collider;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    // The broad phase holds blocks of shapes; a block's box only grows while it is filled.
    std::int32_t AddProxy(physics_detail::ShapeBlock& block);
    void MoveProxy(const physics_detail::ShapeBlock& block);
    void RemoveProxy(std::int32_t proxy);
    // Calls hit(collider) for each shape touching the circle whose collider is on a layer of
    // the mask and not pruned by skip(collider) beforehand.
    template <class Skip, class Hit>
    void Query(Vec2 centre, float radius, std::uint32_t layerMask, Skip&& skip, Hit&& hit);

    std::unique_ptr<b2DynamicTree> tree_;
    std::vector<Collider*> colliders_;  // registration order
    std::uint64_t nextOrder_ = 1;
    std::uint64_t queryCount_ = 0;
};

}  // namespace engine
