#pragma once
// ScrollRect: a vertical scroll view. Its object's rectangle is the viewport: it catches the
// pointer, clips its children to itself, and moves `content` (a taller descendant) up and down
// by dragging and by the mouse wheel, never past the content's top or bottom edge.
#include "engine/core/Engine.h"

namespace engine {

class ScrollRect : public Behaviour<ScrollRect> {
public:
    Ref<Object> content;
    float scrollSensitivity = 40;  // layout units per wheel step
    // For long lists and grids: the content's children (each holding its own descendants inside
    // its rectangle) are neither drawn nor hit-tested, subtree and all, while their rectangle
    // lies outside the viewport.
    bool cullContentChildren = false;

    // Moves the content up by dy units of this object's space (positive reveals what lies
    // below), within its extent; returns the distance actually moved.
    float ScrollBy(float dy);
    // 1 with the content's top at the viewport's top, 0 with its bottom at the bottom; 1 when
    // the content is no taller than the viewport.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

private:
    struct Span {
        float bottom = 0, top = 0;
    };
    Span ContentSpan() const;  // in this object's local space
};

}  // namespace engine
