#pragma once
// The loading spinner: turns its object a little further every frame.
#include "engine/core/Engine.h"

namespace Vorlicket {

class Loading : public engine::Behaviour<Loading> {
public:
    float Rotation = 0;  // degrees, 0 up to 360

protected:
    // 2 degrees plus the frame's duration in seconds a frame, from 0 again once it reaches 360,
    // about the axis that faces the viewer.
    void Update() override {
        Rotation += 2 + engine().time.deltaTime;
        if (Rotation >= 360) Rotation = 0;
        object().localRotation = Rotation;
    }
};

}  // namespace Vorlicket
