#pragma once
// Collider: the common base of the static collider components. A collider takes part in the
// queries of the engine's PhysicsWorld while it is active and enabled; its collision layer is
// its object's `layer` (0..31) and its shapes follow its object's world transform.
#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class PhysicsWorld;
class Collider;

namespace physics_detail {
// Shapes enter the broad phase in blocks of this many, so a collider of 100,000 segments is a
// few thousand proxies: it joins and leaves the world without a proxy per shape.
inline constexpr std::size_t kShapesPerBlock = 64;

// One broad-phase proxy: up to kShapesPerBlock shapes of one collider and the box around them.
struct ShapeBlock {
    Collider* owner = nullptr;
    std::int32_t proxy = -1;
    b2AABB box{};  // union of the shapes' boxes; a removed shape's box stays in it
    std::size_t count = 0;
    const b2Shape* shapes[kShapesPerBlock] = {};  // nullptr once removed
    b2AABB boxes[kShapesPerBlock];
};
}  // namespace physics_detail

class Collider : public Component {
public:
    Collider() = default;
    // A copy shares no shapes with the original: it is registered when it is woken itself.
    Collider(const Collider& other) : Component(other) {}
    ~Collider() override;

    int layer() const { return object().layer; }
    // World-space box around the shapes, for the current transform; zero-size at the object's
    // position while the collider has no shape in a world.
    Rect bounds() const;
    // True while the collider is registered with a physics world (active and enabled).
    bool inWorld() const { return world_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Adds the world-space shapes for `world` with AddShape. Shapes are owned by the subclass
    // and must keep their address until the next build or until removed.
    virtual void BuildShapes(const Affine& world) = 0;
    // True when a public setting was changed since the last build.
    virtual bool SettingsChanged() const { return false; }

    static constexpr std::int32_t kNoShape = -1;  // the handle of a shape that was left out
    // Puts one shape into the broad phase: amortised O(log n); returns its handle for RemoveShape.
    std::int32_t AddShape(const b2Shape& shape);
    void RemoveShape(std::int32_t handle);
    // Drops every shape and builds them again for the current transform (when in a world).
    void RebuildShapes();
    // The world matrix the shapes were last built for.
    const Affine& shapeMatrix() const { return matrix_; }

private:
    friend class PhysicsWorld;
    // Rebuilds when the transform or a setting moved since the last build.
    void SyncShapes();
    void BuildFor(const Affine& world);
    void DropShapes();
    void Leave();

    PhysicsWorld* world_ = nullptr;
    std::uint64_t order_ = 0;       // registration order, for deterministic results
    std::uint64_t queryStamp_ = 0;  // last query that already counted this collider
    Affine matrix_{};
    std::vector<std::unique_ptr<physics_detail::ShapeBlock>> blocks_;
    b2AABB bounds_{};
    bool hasBounds_ = false;
};

}  // namespace engine
