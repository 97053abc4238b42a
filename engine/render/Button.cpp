/*
 * Works out the button's pressed state and tint on demand; without an engine or UI service it
 * counts as unpressed.
 */
#include "engine/render/Button.h"

#include "engine/render/UiSystem.h"

namespace engine {

bool Button::IsPressed() const {
    Engine* e = object().engine();
    return e && e->services.ui && e->services.ui->IsPressed(*this);
}

Color Button::CurrentTint() const {
    if (!interactable) return disabledTint;
    return IsPressed() ? pressedTint : Color{1, 1, 1, 1};
}

}  // namespace engine
