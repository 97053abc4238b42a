#pragma once
// ScrollRect: a vertical scroll view. Its object's rectangle is the viewport: it catches the
// pointer, clips its children to itself, and moves `content` (a taller descendant) up and down
// by dragging and by the mouse wheel, never past the content's top or bottom edge. Let go in
// motion, the content coasts on at the drag's speed, slowing smoothly, until it rests or meets
// an end. Coasting runs on unscaled time, so the interface scrolls in a paused game too.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Behaviour<ScrollRect> {
public:
    Ref<Object> content;
    float scrollSensitivity = 40;  // layout units per wheel step
    // For long lists and grids: the content's children (each holding its own descendants inside
    // its rectangle) are neither drawn nor hit-tested, subtree and all, while their rectangle
    // lies outside the viewport.
    bool cullContentChildren = false;
    bool inertia = true;               // the content coasts after a drag
    float decelerationRate = 0.135f;   // share of the coasting speed left after one second
    float stopSpeed = 20;              // layout units per second below which coasting ends
    float maxSpeed = 12000;            // layout units per second; repeated flicks add up to it
    Ref<Scrollbar> verticalScrollbar;  // shows the position and, dragged, sets it; may be empty

    // Moves the content up by dy units of this object's space (positive reveals what lies
    // below), within its extent; returns the distance actually moved.
    float ScrollBy(float dy);
    // 1 with the content's top at the viewport's top, 0 with its bottom at the bottom; 1 when
    // the content is no taller than the viewport.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);
    // The viewport's height as a share of the content's (0..1; 1 when the content fits).
    float visibleShare() const;

    // A drag, as the pointer routing reports it: a press on the view stops any coasting; each
    // drag step moves the content by dy (as ScrollBy); the release carries on at the speed of
    // the drag's last 0.1 s, so a finger that stopped before lifting leaves the content at rest.
    // A quick flick that catches the content coasting its way adds to the caught speed.
    void OnPress();
    void OnDrag(float dy);
    void OnRelease();
    // Layout units per second the content coasts at (positive: moving up); 0 at rest.
    float velocity() const { return velocity_; }
    bool IsCoasting() const { return velocity_ != 0; }
    void StopMovement();

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Span {
        float bottom = 0, top = 0;
    };
    struct Sample {
        double time = 0;      // unscaled seconds
        float travelled = 0;  // layout units moved since the press
    };
    Span ContentSpan() const;  // in this object's local space
    double Now() const;
    void Coast(float seconds);
    void ShowOnScrollbar();

    bool tracking_ = false;  // between OnPress and OnRelease
    float travelled_ = 0;
    std::vector<Sample> samples_;  // the drag's recent steps, oldest first
    float velocity_ = 0;
    double pressedAt_ = 0;  // unscaled seconds
    float caught_ = 0;      // the coasting speed the press stopped
};

}  // namespace engine
