#include "engine/render/UiSystem.h"

#include <string>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/Button.h"
#include "engine/render/InputField.h"
#include "engine/render/Scrollbar.h"
#include "engine/render/Slider.h"
#include "engine/render/UiLayout.h"

namespace engine {

namespace {
bool InsideRect(const UiNode& node, Vec2 p) {
    return node.object->LocalRect().Contains(node.toPixels.Inverse().Apply(p));
}

template <class T>
T* Live(Object& o) {
    auto* c = o.GetComponent<T>();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

ScrollRect* ScrollAt(Object* hit) {
    for (Object* o = hit; o; o = o->parent())
        if (auto* s = Live<ScrollRect>(*o)) return s;
    return nullptr;
}

bool OnScreen(Vec2 p, Vec2 screen) {
    return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y;
}
}  // namespace

UiSystem::Widget UiSystem::WidgetAt(Object* hit) {
    for (Object* o = hit; o; o = o->parent()) {
        Widget w{Live<Button>(*o), Live<Slider>(*o), Live<InputField>(*o), Live<Scrollbar>(*o)};
        if (w.button || w.slider || w.field || w.scrollbar) return w;
    }
    return {};
}

Object* UiSystem::HitTest(Vec2 p) const {
    if (!engine_) return nullptr;
    Object* hit = nullptr;
    FitCanvases(*engine_, canvases_);
    for (Canvas* canvas : canvases_)
        WalkCanvas(*canvas, ScreenSize(*engine_), [&](UiNode& node) {
            if (!node.clip.Contains(p)) return false;  // children are clipped within it too
            if (IsRaycastTarget(*node.object) && InsideRect(node, p)) hit = node.object;
            return true;
        });
    return hit;
}

bool UiSystem::pointerOverUi() const {
    return engine_ && engine_->services.input &&
           HitTest(engine_->services.input->pointerPosition()) != nullptr;
}

std::optional<Vec2> UiSystem::ScreenPointOf(const Object& o) const {
    Engine* e = o.engine();
    if (!e || !o.activeInHierarchy()) return std::nullopt;
    Vec2 screen = ScreenSize(*e);
    Vec2 p;
    if (Canvas* canvas = CanvasOf(o)) {
        if (!canvas->IsActiveAndEnabled()) return std::nullopt;
        Rect r = ScreenRectOf(o);
        p = {r.x + r.w / 2, r.y + r.h / 2};
        if (!VisibleBoxOf(o, screen).Contains(p)) return std::nullopt;
    } else {
        Camera* camera = Camera::Main(*e);
        if (!camera) return std::nullopt;
        p = camera->WorldToScreen(o.position().xy());
    }
    if (!OnScreen(p, screen)) return std::nullopt;
    return p;
}

bool UiSystem::IsPressed(const Button& button) const {
    return pressedButton_.Get() == &button && pressedInside_;
}

bool UiSystem::IsDragging(const Scrollbar& bar) const {
    return draggedBar_.Get() == &bar;
}

InputField* UiSystem::focusedField() const {
    return focused_.Get();
}

void UiSystem::Focus(InputField* field) {
    InputField* old = focused_.Get();
    if (old == field) return;
    focused_ = field;
    if (!old) return;
    std::string text = old->text;  // a listener may destroy the field while the others run
    old->onEndEdit.Invoke(text);
}

void UiSystem::BeginFrame(Engine& engine) {
    engine_ = &engine;
    FitCanvases(engine, canvases_);
    if (InputField* f = focused_.Get(); f && (!f->IsActiveAndEnabled() || !f->interactable))
        Focus(nullptr);
    Input* input = engine.services.input;
    if (!input) return;
    Vec2 p = input->pointerPosition();
    if (input->GetPointerDown()) Press(p);
    if (input->GetPointer()) Drag(p);
    if (input->GetPointerUp()) Release(p);
    if (input->wheelDelta() != 0) Wheel(p, input->wheelDelta());
    Edit(*input);
}

void UiSystem::Press(Vec2 p) {
    Object* hit = HitTest(p);
    Widget w = WidgetAt(hit);
    if (focused_ && focused_.Get() != w.field) {
        Focus(nullptr);
        // The edit's listeners may have changed the interface under the pointer.
        hit = HitTest(p);
        w = WidgetAt(hit);
    }
    pressedButton_ = w.button;
    pressedInside_ = w.button != nullptr;
    draggedSlider_ = w.slider && w.slider->interactable ? w.slider : nullptr;
    pressedField_ = w.field;
    draggedBar_ = w.scrollbar && w.scrollbar->interactable ? w.scrollbar : nullptr;
    pressedScroll_ = ScrollAt(hit);
    scrolling_ = false;
    pressStart_ = lastPointer_ = p;
    if (ScrollRect* scroll = pressedScroll_.Get()) {
        if (scroll->IsCoasting()) {
            // The press catches the moving content; it is not a tap on whatever passed under it.
            pressedButton_.Reset();
            pressedInside_ = false;
            pressedField_.Reset();
        }
        scroll->OnPress();
    }
    if (Slider* s = draggedSlider_.Get()) SlideTo(*s, p);
    if (Scrollbar* bar = draggedBar_.Get()) GrabScrollbar(*bar, p);
}

void UiSystem::Drag(Vec2 p) {
    if (Slider* s = draggedSlider_.Get()) {
        if (s->interactable && s->IsActiveAndEnabled()) SlideTo(*s, p);
    } else if (Scrollbar* bar = draggedBar_.Get()) {
        if (bar->interactable && bar->IsActiveAndEnabled()) DragScrollbar(*bar, p);
    } else if (ScrollRect* scroll = pressedScroll_.Get(); scroll && scroll->IsActiveAndEnabled()) {
        if (!scrolling_ && Distance(p, pressStart_) > dragThreshold) {
            // The drag belongs to the scroll view now: nothing under it clicks, and the content
            // catches up with the whole movement since the press.
            scrolling_ = true;
            pressedButton_.Reset();
            pressedField_.Reset();
            lastPointer_ = pressStart_;
        }
        if (scrolling_) ScrollByPixels(*scroll, p - lastPointer_);
    }
    if (Button* b = pressedButton_.Get()) pressedInside_ = WidgetAt(HitTest(p)).button == b;
    lastPointer_ = p;
}

void UiSystem::Release(Vec2 p) {
    Widget w = WidgetAt(HitTest(p));
    Button* button = pressedButton_.Get();
    bool click = button && button == w.button && button->interactable;
    Ref<InputField> field = pressedField_.Get() == w.field ? pressedField_ : nullptr;
    if (ScrollRect* scroll = pressedScroll_.Get(); scroll && scroll->IsActiveAndEnabled()) {
        // The pointer's last step counts towards the drag and the speed it leaves with.
        if (scrolling_) ScrollByPixels(*scroll, p - lastPointer_);
        scroll->OnRelease();
    }
    pressedButton_.Reset();
    pressedInside_ = false;
    draggedSlider_.Reset();
    draggedBar_.Reset();
    pressedField_.Reset();
    pressedScroll_.Reset();
    scrolling_ = false;
    if (click) button->onClick.Invoke();
    // Looked up again: a click's listeners may have destroyed the field.
    if (InputField* f = field.Get(); f && f->interactable) Focus(f);
}

void UiSystem::Wheel(Vec2 p, float steps) {
    // Wheel steps up (positive) move towards the content's top.
    if (ScrollRect* scroll = ScrollAt(HitTest(p))) {
        scroll->StopMovement();
        scroll->ScrollBy(-steps * scroll->scrollSensitivity);
    }
}

void UiSystem::Edit(const Input& input) {
    // Each step's listeners may move the focus or destroy the field, so it is looked up anew.
    if (InputField* f = focused_.Get(); f && !input.typedText().empty()) f->Type(input.typedText());
    if (InputField* f = focused_.Get(); f && input.backspaces() > 0)
        f->Backspace(input.backspaces());
    if (focused_ && input.submitPressed()) Focus(nullptr);
}

void UiSystem::ScrollByPixels(ScrollRect& scroll, Vec2 pixelDelta) {
    Vec2 local =
        UiToPixels(scroll.object(), ScreenSize(*engine_)).Inverse().ApplyVector(pixelDelta);
    scroll.OnDrag(local.y);
}

void UiSystem::SlideTo(Slider& slider, Vec2 p) {
    Vec2 local = UiToPixels(slider.object(), ScreenSize(*engine_)).Inverse().Apply(p);
    slider.SetNormalizedValue(slider.NormalizedAt(local));
}

float UiSystem::BarY(const Scrollbar& bar, Vec2 p) const {
    return UiToPixels(bar.object(), ScreenSize(*engine_)).Inverse().Apply(p).y;
}

void UiSystem::GrabScrollbar(Scrollbar& bar, Vec2 p) {
    float y = BarY(bar, p);
    Scrollbar::Span handle = bar.HandleSpan();
    if (y >= handle.bottom && y <= handle.top) {
        barGrab_ = handle.top - y;
        return;
    }
    // On the track: the handle's middle comes to the pointer (the content with it), and the
    // drag goes on from there. A long list is crossed in one move, where paging would take
    // dozens of presses.
    barGrab_ = (handle.top - handle.bottom) / 2;
    DragScrollbar(bar, p);
}

void UiSystem::DragScrollbar(Scrollbar& bar, Vec2 p) {
    bar.value = bar.ValueForHandleTop(BarY(bar, p) + barGrab_);
}

}  // namespace engine
