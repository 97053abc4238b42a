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
    if (!world_) return kNoShape;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    if (!physics_detail::IsFinite(box)) {
        log::Warning("A shape of the collider on '{}' is left out: it is not at a finite position",
                     object().name);
        return kNoShape;
    }
    std::int32_t proxy = world_->AddProxy(*this, shape, box);
    proxies_.push_back(proxy);
    if (hasBounds_) {
        bounds_.Combine(box);
    } else {
        bounds_ = box;
        hasBounds_ = true;
    }
    return proxy;
}

void Collider::RemoveShape(std::int32_t handle) {
    // The bounds keep covering a removed shape until the next build: they may be loose, never
    // too small.
    if (!world_ || handle == kNoShape) return;
    auto it = std::find(proxies_.rbegin(), proxies_.rend(), handle);
    if (it == proxies_.rend()) return;
    proxies_.erase(std::next(it).base());
    world_->RemoveProxy(handle);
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
    matrix_ = world;
    DropShapes();
    BuildShapes(matrix_);
}

void Collider::DropShapes() {
    if (world_)
        for (std::int32_t proxy : proxies_) world_->RemoveProxy(proxy);
    proxies_.clear();
    hasBounds_ = false;
}

}  // namespace engine
