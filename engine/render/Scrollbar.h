#pragma once
// Scrollbar: a vertical bar beside a scroll view (linked through ScrollRect::verticalScrollbar),
// showing which part of the content is in view: a handle as long as the viewport's share of the
// track, at the scroll position. Dragging the handle scrolls the content, the handle staying
// under the pointer; a press on the track elsewhere brings the handle's middle to the pointer
// and drags it from there. The object's rectangle catches the pointer; the bar is drawn
// `thickness` wide down its middle, so a thin bar can still be wide enough to grab.
#include "engine/render/Graphic.h"

namespace engine {

class Scrollbar : public Behaviour<Scrollbar, Graphic> {
public:
    // Both are written by the linked scroll view every frame; a drag writes value.
    float value = 1;             // the handle's place: 1 at the top of the track, 0 at the bottom
    float size = 1;              // the handle's length as a share of the track (0..1)
    float minHandleLength = 60;  // layout units, so a long content keeps a handle one can grab
    float thickness = 8;         // layout units drawn
    bool interactable = true;
    Color trackColor = Color{0, 0, 0, 0.12f};
    Color handleColor = Color::Rgb(0x808080);

    struct Span {
        float bottom = 0, top = 0;  // the object's local space (layout units, y up)
    };
    Span HandleSpan() const;
    // The value that puts the handle's top edge at y (local space), clamped to 0..1.
    float ValueForHandleTop(float y) const;
    // Being dragged by the pointer (see UiSystem).
    bool IsDragged() const;

    void DrawUi(cairo_t* cr, Color tint) const override;
    void AddLook(LookHash& key) const override;

private:
    float HandleLength() const;
};

}  // namespace engine
