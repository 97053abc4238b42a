#pragma once
// Button: clicks when the pointer is pressed and released over it. Its target graphic is the
// Image on its object, darkened while pressed (the object also shrinks a little) and faded
// while not interactable. Needs a raycast target (usually that Image) to catch the pointer.
#include "engine/core/Engine.h"
#include "engine/render/UiEvent.h"

namespace engine {

class Button : public Behaviour<Button> {
public:
    UiEvent<> onClick;
    bool interactable = true;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};      // multiplies the Image while pressed
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};  // multiplies the Image while not interactable
    float pressedScale = 0.95f;                     // the object's drawn size while pressed

    // Held by the pointer that pressed it, and the pointer is still over it.
    bool IsPressed() const;
    // What the target graphic's colour is multiplied by now.
    Color CurrentTint() const;
};

}  // namespace engine
