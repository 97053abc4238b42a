/*
 * Builds a circle collider's world-space disc, remembering the radius and offset used so that a
 * later change is noticed.
 */
#include "engine/physics/CircleCollider.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/WorldShapes.h"

namespace engine {

bool CircleCollider::SettingsChanged() const {
    return !physics_detail::SameSetting(radius, builtRadius_) ||
           !physics_detail::SameSetting(offset, builtOffset_);
}

void CircleCollider::BuildShapes(const Affine& world) {
    bool resized = !physics_detail::SameSetting(radius, builtRadius_);
    builtRadius_ = radius;
    builtOffset_ = offset;
    float r = radius;
    // !(r >= 0) covers negative radii and NaN, and isfinite covers infinity; radius itself keeps
    // the value that was set.
    if (!(r >= 0) || !std::isfinite(r)) {
        if (resized)
            log::Warning("The circle collider on '{}' has radius {}: it is taken as a point",
                         object().name, radius);
        r = 0;
    }
    shape_.m_p = physics_detail::ToB2(world.Apply(offset));
    shape_.m_radius = r * physics_detail::MaxScale(world);
    AddShape(shape_);
}

}  // namespace engine
