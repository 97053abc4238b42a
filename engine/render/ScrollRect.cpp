#include "engine/render/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CairoDraw.h"
#include "engine/render/Scrollbar.h"

namespace engine {

namespace {
// The release speed is the drag's average over this many seconds before the release: one
// frame's step alone is noisy, and a finger that paused before lifting should not fling.
constexpr double kVelocityWindow = 0.1;
constexpr double kSampleTolerance = 1e-6;  // frame times are sums of floats
// A drag no longer than this, released at least this fast, is a flick: one that catches the
// content coasting its way keeps the caught speed too, so a long list is crossed in a few flicks.
constexpr double kFlickSeconds = 0.5;
constexpr float kFlickSpeed = 600;  // layout units per second

// The earliest time a sample still counts as inside the velocity window ending at `now`.
double WindowStart(double now) {
    return now - kVelocityWindow + kSampleTolerance;
}
}  // namespace

ScrollRect::Span ScrollRect::ContentSpan() const {
    const Object* c = content.Get();
    if (!c) return {};
    Affine contentToLocal = object().WorldMatrix().Inverse() * c->WorldMatrix();
    Rect box = draw::TransformedBounds(contentToLocal, c->LocalRect());
    return {box.y, box.y + box.h};
}

float ScrollRect::ScrollBy(float dy) {
    Object* c = content.Get();
    if (!c) return 0;
    Rect view = object().LocalRect();
    Span span = ContentSpan();
    float viewTop = view.y + view.h;
    // Content taller than the viewport stays over all of it; shorter content keeps its top at
    // the viewport's top.
    float lowest = viewTop - span.top;
    float highest = std::max(lowest, view.y - span.bottom);
    float moved = std::clamp(dy, lowest, highest);
    if (moved == 0) return 0;
    Vec2 world = object().WorldMatrix().ApplyVector({0, moved});
    Affine parentWorld = c->parent() ? c->parent()->WorldMatrix() : Affine{};
    Vec2 local = parentWorld.Inverse().ApplyVector(world);
    c->localPosition = c->localPosition + Vec3(local);
    return moved;
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect view = object().LocalRect();
    Span span = ContentSpan();
    float excess = (span.top - span.bottom) - view.h;
    if (excess <= 0) return 1;
    return Clamp01((view.y - span.bottom) / excess);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    Rect view = object().LocalRect();
    Span span = ContentSpan();
    float excess = (span.top - span.bottom) - view.h;
    float wantedBottom = view.y - Clamp01(t) * std::max(0.0f, excess);
    ScrollBy(wantedBottom - span.bottom);
}

float ScrollRect::visibleShare() const {
    Span span = ContentSpan();
    float height = span.top - span.bottom;
    float view = object().LocalRect().h;
    return height > view ? view / height : 1;
}

double ScrollRect::Now() const {
    return engine().time.unscaledTime;
}

void ScrollRect::OnPress() {
    caught_ = velocity_;
    StopMovement();
    tracking_ = true;
    travelled_ = 0;
    pressedAt_ = Now();
    samples_.assign(1, {pressedAt_, 0});
}

void ScrollRect::OnDrag(float dy) {
    float moved = ScrollBy(dy);
    if (!tracking_) return;
    // What the content really moved counts, so a drag pressed against an end has no speed.
    travelled_ += moved;
    double now = Now();
    samples_.push_back({now, travelled_});
    // Keep one step at or before the window's start, and the ones since.
    size_t stale = 0;
    while (stale + 1 < samples_.size() && samples_[stale + 1].time <= WindowStart(now)) ++stale;
    samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(stale));
}

void ScrollRect::OnRelease() {
    if (!tracking_) return;
    tracking_ = false;
    double now = Now();
    const Sample* from = &samples_.front();
    for (const Sample& s : samples_)
        if (s.time <= WindowStart(now)) from = &s;
    double seconds = now - from->time;
    float speed = seconds > 0 ? float(double(travelled_ - from->travelled) / seconds) : 0;
    bool flick = now - pressedAt_ <= kFlickSeconds && std::fabs(speed) >= kFlickSpeed;
    if (flick && caught_ * speed > 0) speed += caught_;
    speed = std::clamp(speed, -maxSpeed, maxSpeed);
    caught_ = 0;
    samples_.clear();
    velocity_ = inertia && std::fabs(speed) >= stopSpeed ? speed : 0;
}

void ScrollRect::StopMovement() {
    velocity_ = 0;
}

void ScrollRect::Coast(float seconds) {
    if (seconds <= 0) return;
    if (decelerationRate <= 0) return StopMovement();
    // The speed decays as v(t) = v * rate^t; the frame moves the content by its integral over
    // the frame, so the path is the same at any frame rate.
    float decay = 1, distance = velocity_ * seconds;
    if (decelerationRate < 1) {
        decay = std::pow(decelerationRate, seconds);
        distance = velocity_ * (decay - 1) / std::log(decelerationRate);
    }
    float moved = ScrollBy(distance);
    velocity_ *= decay;
    if (moved != distance || std::fabs(velocity_) < stopSpeed) StopMovement();  // an end, or rest
}

void ScrollRect::ShowOnScrollbar() {
    if (Scrollbar* bar = verticalScrollbar.Get()) {
        bar->size = visibleShare();
        bar->value = verticalNormalizedPosition();
    }
}

void ScrollRect::Update() {
    Scrollbar* bar = verticalScrollbar.Get();
    if (bar && bar->IsDragged()) {
        // The bar leads while it is held: the content follows its handle.
        StopMovement();
        SetVerticalNormalizedPosition(bar->value);
    } else if (IsCoasting() && !tracking_) {
        Coast(engine().time.unscaledDeltaTime);
    }
    ShowOnScrollbar();
}

void ScrollRect::OnDisable() {
    // A view shown again starts at rest, not with the speed it was hidden with.
    StopMovement();
    tracking_ = false;
    samples_.clear();
}

}  // namespace engine
