#pragma once
// The pen cursor: follows the finger while it is down, offset diagonally so the finger does not
// hide it.
#include "engine/core/Engine.h"
#include "engine/render/WorldRenderer.h"

namespace Vorlicket::GameCtr::DrawLineController {

class PenPos : public engine::Behaviour<PenPos> {
public:
    static inline engine::Ref<PenPos> Ins;
    bool isMouse = false;
    engine::Ref<engine::WorldRenderer> spriterenderer;  // the cursor's picture
    float offset = 0;                                   // world units

protected:
    void Awake() override { Ins = this; }
    void Start() override;
    void Update() override;
};

}  // namespace Vorlicket::GameCtr::DrawLineController
