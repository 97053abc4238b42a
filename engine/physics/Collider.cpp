/*
 * Keeps a collider's shapes grouped in blocks, each with one proxy in the physics world, and
 * rebuilds them when they are out of date. Enabling registers the collider; disabling, destroying
 * and destruction all take it out through Leave. SyncShapes compares the transform and settings
 * with those of the last build, and BuildFor then drops everything and calls the subclass's
 * BuildShapes, which feeds AddShape.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldShapes.h"

namespace engine {

namespace {
// NaN matches NaN, so a broken transform is rebuilt (and warned about) once, not every query.
bool SameMatrix(const Affine& x, const Affine& y) {
    using physics_detail::SameSetting;
    return SameSetting(x.a, y.a) && SameSetting(x.b, y.b) && SameSetting(x.c, y.c) &&
           SameSetting(x.d, y.d) && SameSetting(x.tx, y.tx) && SameSetting(x.ty, y.ty);
}
}  // namespace

Collider::~Collider() {
    Leave();
}

void Collider::OnEnable() {
    // Only components woken in a world get here, so template trees are never registered.
    PhysicsWorld* world = engine().services.physics;
    if (!world) {
        log::Warning(
            "The collider on '{}' has no physics world to join (services.physics is unset)",
            object().name);
        return;
    }
    world->Register(*this);
}

void Collider::OnDisable() {
    Leave();
}
void Collider::OnDestroy() {
    Leave();
}

void Collider::Leave() {
    if (world_) world_->Unregister(*this);
}

Rect Collider::bounds() const {
    // Bringing the cached shapes up to date does not change what the collider is.
    if (world_) const_cast<Collider*>(this)->SyncShapes();
    if (!hasBounds_) {
        Vec3 p = object().position();
        return {p.x, p.y, 0, 0};
    }
    return {bounds_.lowerBound.x, bounds_.lowerBound.y, bounds_.upperBound.x - bounds_.lowerBound.x,
            bounds_.upperBound.y - bounds_.lowerBound.y};
}

std::int32_t Collider::AddShape(const b2Shape& shape) {
    using physics_detail::kShapesPerBlock;
    using physics_detail::ShapeBlock;
    if (!world_) return kNoShape;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    // The shape is already in world coordinates, hence the identity transform.
    shape.ComputeAABB(&box, identity, 0);
    if (!physics_detail::IsFinite(box)) {
        log::Warning("A shape of the collider on '{}' is left out: it is not at a finite position",
                     object().name);
        return kNoShape;
    }
    // Only the last block is filled; slots emptied by RemoveShape are not reused until a rebuild,
    // which keeps the handles given out unique.
    if (blocks_.empty() || blocks_.back()->count == kShapesPerBlock) {
        // Held by pointer, so the block given to AddProxy keeps its address when blocks_ grows.
        auto block = std::make_unique<ShapeBlock>();
        block->owner = this;
        block->box = box;
        block->proxy = world_->AddProxy(*block);
        blocks_.push_back(std::move(block));
    } else {
        blocks_.back()->box.Combine(box);
        world_->MoveProxy(*blocks_.back());
    }
    ShapeBlock& block = *blocks_.back();
    std::size_t slot = block.count++;
    block.shapes[slot] = &shape;
    block.boxes[slot] = box;
    if (hasBounds_) {
        bounds_.Combine(box);
    } else {
        bounds_ = box;
        hasBounds_ = true;
    }
    // The handle encodes block and slot: slot 5 of the third block is 2 * 64 + 5 = 133, which
    // RemoveShape splits again by division and remainder.
    return std::int32_t((blocks_.size() - 1) * kShapesPerBlock + slot);
}

void Collider::RemoveShape(std::int32_t handle) {
    // The bounds keep covering a removed shape until the next build: they may be loose, never
    // too small.
    if (!world_ || handle < 0) return;
    std::size_t block = std::size_t(handle) / physics_detail::kShapesPerBlock;
    std::size_t slot = std::size_t(handle) % physics_detail::kShapesPerBlock;
    // Clearing the slot instead of closing the gap leaves the other shapes' handles valid.
    if (block < blocks_.size() && slot < blocks_[block]->count)
        blocks_[block]->shapes[slot] = nullptr;
}

void Collider::RebuildShapes() {
    if (world_) BuildFor(object().WorldMatrix());
}

void Collider::SyncShapes() {
    if (!world_) return;
    Affine m = object().WorldMatrix();
    if (!SameMatrix(m, matrix_) || SettingsChanged()) BuildFor(m);
}

void Collider::BuildFor(const Affine& world) {
    // Stored before building, so shapeMatrix() is already current inside BuildShapes.
    matrix_ = world;
    DropShapes();
    BuildShapes(matrix_);
}

void Collider::DropShapes() {
    // Proxies are removed before the blocks are freed, since their ids are read from those blocks.
    if (world_)
        for (const auto& block : blocks_) world_->RemoveProxy(block->proxy);
    blocks_.clear();
    hasBounds_ = false;
}

}  // namespace engine
