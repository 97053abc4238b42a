#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    if (releasePending_) {
        // The press of last frame was released before the frame ended: report the release now,
        // so every press is seen as down, held and up.
        releasePending_ = false;
        held_ = false;
        releasedThisFrame_ = true;
    }
    wheel_ = 0;
    typed_.clear();
    backspaces_ = 0;
    submit_ = false;
}

void Input::PointerDown(Vec2 pixels) {
    position_ = pixels;
    if (held_) return;
    held_ = true;
    pressedThisFrame_ = true;
}

void Input::PointerMove(Vec2 pixels) {
    position_ = pixels;
}

void Input::PointerUp(Vec2 pixels) {
    position_ = pixels;
    if (!held_) return;
    if (pressedThisFrame_) {
        releasePending_ = true;
        return;
    }
    held_ = false;
    releasedThisFrame_ = true;
}

}  // namespace engine
