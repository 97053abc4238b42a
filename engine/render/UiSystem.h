#pragma once
// UiSystem: routes the pointer and the keyboard to the user interface at the start of every
// frame. The top-most raycast target under the pointer takes a press; a button clicks when the
// pointer is released over the button it pressed; sliders and scroll views follow a drag; a
// click focuses an input field, which then takes the typed text. A press on a coasting scroll
// view only stops it: nothing under it clicks. Input is never consumed: the
// game still sees every press. The platform owns it, sets engine.services.ui and adds it as a
// system.
#include <optional>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Button;
class Canvas;
class InputField;
class ScrollRect;
class Scrollbar;
class Slider;

class UiSystem : public System {
public:
    UiSystem() = default;  // bound to an engine at its first frame
    explicit UiSystem(Engine& engine) : engine_(&engine) {}

    float dragThreshold = 8;  // pixels a press must travel before a scroll view takes it over

    void BeginFrame(Engine& engine) override;

    // The top-most raycast target at a pixel (the last one drawn there), or nullptr.
    Object* HitTest(Vec2 pixels) const;
    // The pointer is over a raycast target of some canvas.
    bool pointerOverUi() const;
    // The pixel centre of a user-interface object's rectangle, or a world object's position as
    // the main camera shows it; nullopt when it is inactive, off screen or clipped away.
    std::optional<Vec2> ScreenPointOf(const Object& o) const;

    bool IsPressed(const Button& button) const;   // see Button::IsPressed
    bool IsDragging(const Scrollbar& bar) const;  // pressed and held on the bar
    InputField* focusedField() const;
    // Moves the keyboard focus (nullptr: none); the field that loses it ends its edit.
    void Focus(InputField* field);

private:
    struct Widget {
        Button* button = nullptr;
        Slider* slider = nullptr;
        InputField* field = nullptr;
        Scrollbar* scrollbar = nullptr;
    };
    static Widget WidgetAt(Object* hit);  // the nearest widget at or above the hit object

    void Press(Vec2 p);
    void Drag(Vec2 p);
    void Release(Vec2 p);
    void Wheel(Vec2 p, float steps);
    void Edit(const Input& input);
    void ScrollByPixels(ScrollRect& scroll, Vec2 pixelDelta);
    void SlideTo(Slider& slider, Vec2 p);
    float BarY(const Scrollbar& bar, Vec2 p) const;  // the pointer in the bar's local space
    void GrabScrollbar(Scrollbar& bar, Vec2 p);
    void DragScrollbar(Scrollbar& bar, Vec2 p);

    Engine* engine_ = nullptr;
    mutable std::vector<Canvas*> canvases_;  // scratch for walks; filled afresh by each walk
    Ref<Button> pressedButton_;
    bool pressedInside_ = false;  // the pointer is over pressedButton_
    Ref<Slider> draggedSlider_;
    Ref<InputField> pressedField_;
    Ref<Scrollbar> draggedBar_;
    float barGrab_ = 0;  // layout units from the pointer up to the dragged handle's top
    Ref<ScrollRect> pressedScroll_;
    bool scrolling_ = false;  // pressedScroll_ has taken over the drag
    Vec2 pressStart_{};
    Vec2 lastPointer_{};
    Ref<InputField> focused_;
};

}  // namespace engine
