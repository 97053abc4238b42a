#pragma once
// CircleCollider: a solid disc in its object's space. Under uneven scale it takes the larger
// axis, staying a circle.
#include <box2d/b2_circle_shape.h>

#include <optional>

#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider : public Behaviour<CircleCollider, Collider> {
public:
    float radius = 0.5f;  // object units; 0 is a single point, negative is taken as 0
    Vec2 offset{};        // centre in object units

protected:
    void BuildShapes(const Affine& world) override;
    bool SettingsChanged() const override;

private:
    b2CircleShape shape_;
    std::optional<float> builtRadius_;
    std::optional<Vec2> builtOffset_;
};

}  // namespace engine
