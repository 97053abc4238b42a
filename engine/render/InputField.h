#pragma once
// InputField: one line of text the player types. A click focuses it; while focused it takes the
// typed text, backspaces and Enter from engine::Input (routed by UiSystem) and shows a caret.
// Enter or losing focus ends the edit.
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Graphic.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiEvent.h"

namespace engine {

class InputField : public Behaviour<InputField, Graphic> {
public:
    std::string text;         // UTF-8
    std::string placeholder;  // shown while text is empty
    int characterLimit = 0;   // code points; 0 for no limit
    bool digitsOnly = false;  // accept 0-9 only
    bool interactable = true;
    UiEvent<const std::string&> onValueChanged;  // after typing or deleting changed text
    UiEvent<const std::string&> onEndEdit;       // on Enter or when focus is lost

    float fontSize = 24;  // layout units
    float padding = 8;    // layout units between the rectangle's sides and the text
    Color textColor{0, 0, 0, 1};
    Color placeholderColor{0.55f, 0.55f, 0.55f, 1};
    Color caretColor{0, 0, 0, 1};
    std::optional<Color> backgroundColor = Color{1, 1, 1, 1};  // none: see-through

    bool isFocused() const;
    // Appends what the field accepts of utf8 (digits only, up to the limit); control characters
    // are dropped. Notifies onValueChanged when the text changed.
    void Type(std::string_view utf8);
    void Backspace(int count = 1);  // removes code points from the end

    void DrawUi(cairo_t* cr, Color tint) const override;
    void AddLook(LookHash& key) const override;

private:
    void Changed();

    mutable TextLayoutCache layout_;
};

}  // namespace engine
