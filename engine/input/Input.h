#pragma once
// The primary pointer (mouse or first touch), the wheel and typed text, as seen this frame.
// Drivers feed events between frames; the engine reads the state during a frame.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Input {
public:
    // ---- read by the game ----
    bool GetPointerDown() const { return pressedThisFrame_; }  // went down this frame
    bool GetPointer() const { return held_; }                  // down this frame (press included)
    bool GetPointerUp() const { return releasedThisFrame_; }   // went up this frame
    Vec2 pointerPosition() const { return position_; }         // pixels, origin top-left
    float wheelDelta() const { return wheel_; }                // wheel steps this frame, + is up
    const std::string& typedText() const { return typed_; }    // text typed this frame (UTF-8)
    int backspaces() const { return backspaces_; }
    bool submitPressed() const { return submit_; }  // Enter this frame

    // ---- fed by drivers ----
    // Clears the per-frame edges; call once before feeding a frame's events.
    void BeginFrame();
    void PointerDown(Vec2 pixels);
    void PointerMove(Vec2 pixels);
    void PointerUp(Vec2 pixels);
    void Wheel(float steps) { wheel_ += steps; }
    void TypeText(const std::string& utf8) { typed_ += utf8; }
    void Backspace() { ++backspaces_; }
    void Submit() { submit_ = true; }

private:
    Vec2 position_{};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool releasePending_ = false;  // a press and release inside one frame: up on the next
    float wheel_ = 0;
    std::string typed_;
    int backspaces_ = 0;
    bool submit_ = false;
};

}  // namespace engine
