/*
 * Builds a box collider's world-space polygon from its size and offset, and remembers the values
 * used so that SettingsChanged can tell when a rebuild is due.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/WorldShapes.h"

namespace engine {

using physics_detail::ToB2;

bool BoxCollider::SettingsChanged() const {
    return !physics_detail::SameSetting(size, builtSize_) ||
           !physics_detail::SameSetting(offset, builtOffset_);
}

void BoxCollider::BuildShapes(const Affine& world) {
    // Compared before builtSize_ is overwritten, so the warning appears once per new size rather
    // than at each rebuild of a moving object.
    bool resized = !physics_detail::SameSetting(size, builtSize_);
    builtSize_ = size;
    builtOffset_ = offset;
    Vec2 half{std::abs(size.x) / 2, std::abs(size.y) / 2};
    // The negated test also catches NaN, which fails both comparisons.
    if (!(half.x > 0 && half.y > 0)) {
        if (resized)
            log::Warning(
                "The box collider on '{}' has size {} x {}: it has no area and is never "
                "found",
                object().name, size.x, size.y);
        return;
    }
    const b2Vec2 corners[] = {ToB2(world.Apply(offset + Vec2{-half.x, -half.y})),
                              ToB2(world.Apply(offset + Vec2{half.x, -half.y})),
                              ToB2(world.Apply(offset + Vec2{half.x, half.y})),
                              ToB2(world.Apply(offset + Vec2{-half.x, half.y}))};
    if (physics_detail::MakeConvexPolygon(corners, shape_)) AddShape(shape_);
}

}  // namespace engine
