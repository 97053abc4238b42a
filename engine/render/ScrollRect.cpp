#include "engine/render/ScrollRect.h"

#include <algorithm>

#include "engine/render/CairoDraw.h"

namespace engine {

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

}  // namespace engine
