#pragma once
// BoxCollider: a solid rectangle in its object's space.
#include <box2d/b2_polygon_shape.h>

#include <optional>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vec2 size{1, 1};  // object units; a zero side leaves the box nowhere (with a warning)
    Vec2 offset{};    // centre of the box in object units

protected:
    void BuildShapes(const Affine& world) override;
    bool SettingsChanged() const override;

private:
    b2PolygonShape shape_;
    std::optional<Vec2> builtSize_, builtOffset_;
};

}  // namespace engine
