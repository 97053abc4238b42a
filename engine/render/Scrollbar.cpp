/*
 * Places the handle on a vertical track from value and size, and turns a point on the track back
 * into a value. HandleLength serves both directions, so they undo each other while the handle has
 * room to move.
 */
#include "engine/render/Scrollbar.h"

#include <algorithm>

#include "engine/render/CairoDraw.h"
#include "engine/render/UiSystem.h"

namespace engine {

float Scrollbar::HandleLength() const {
    float track = object().LocalRect().h;
    return std::min(track, std::max(Clamp01(size) * track, minHandleLength));
}

Scrollbar::Span Scrollbar::HandleSpan() const {
    Rect r = object().LocalRect();
    float length = HandleLength();
    // With y 0, height 200 and handle length 60, value 0.5 gives a top of 200 - 0.5 * 140 = 130,
    // and ValueForHandleTop(130) returns 0.5.
    float top = r.y + r.h - (1 - Clamp01(value)) * (r.h - length);
    return {top - length, top};
}

float Scrollbar::ValueForHandleTop(float y) const {
    Rect r = object().LocalRect();
    float travel = r.h - HandleLength();
    // The handle fills the track, so there is no travel to divide by.
    if (travel <= 0) return 1;
    return Clamp01(1 - (r.y + r.h - y) / travel);
}

bool Scrollbar::IsDragged() const {
    Engine* e = object().engine();
    return e && e->services.ui && e->services.ui->IsDragging(*this);
}

// Each field DrawUi reads belongs in this key; interactable is not read there.
void Scrollbar::AddLook(LookHash& key) const {
    key.Add(value).Add(size).Add(minHandleLength).Add(thickness).Add(trackColor).Add(handleColor);
}

void Scrollbar::DrawUi(cairo_t* cr, Color tint) const {
    Rect r = object().LocalRect();
    float w = std::min(thickness, r.w);
    if (w <= 0 || r.h <= 0) return;
    float x = r.x + (r.w - w) / 2;
    cairo_new_path(cr);
    draw::AppendRoundedRect(cr, {x, r.y, w, r.h}, w / 2);
    draw::SetSource(cr, draw::Multiply(trackColor, tint));
    cairo_fill(cr);
    Span handle = HandleSpan();
    cairo_new_path(cr);
    draw::AppendRoundedRect(cr, {x, handle.bottom, w, handle.top - handle.bottom}, w / 2);
    draw::SetSource(cr, draw::Multiply(handleColor, tint));
    cairo_fill(cr);
}

}  // namespace engine
