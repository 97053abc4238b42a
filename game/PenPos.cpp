/*
 * Shows the pen cursor and moves it with the pointer from press to release, hiding it otherwise.
 */
#include "game/PenPos.h"

#include "engine/input/Camera.h"
#include "engine/input/Input.h"

namespace Vorlicket::GameCtr::DrawLineController {

void PenPos::Start() {
    if (spriterenderer) spriterenderer->SetEnabled(false);
}

void PenPos::Update() {
    const engine::Input& in = engine().input();
    if (in.GetPointerDown()) isMouse = true;
    if (isMouse) {
        if (spriterenderer) spriterenderer->SetEnabled(true);
        if (engine::Camera* camera = engine::Camera::Main(engine())) {
            engine::Vec3 p = camera->ScreenToWorld(in.pointerPosition());
            object().SetPosition({p.x + offset, p.y + offset, object().position().z});
        }
    }
    // Checked last, so a press and release seen in the same frame still leave the cursor hidden.
    if (in.GetPointerUp()) {
        isMouse = false;
        if (spriterenderer) spriterenderer->SetEnabled(false);
    }
}

}  // namespace Vorlicket::GameCtr::DrawLineController
