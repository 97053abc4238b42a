/*
 * Keeps a bounded number, maps it to a position along a bar and draws the bar, its filled part and
 * an optional handle. TrackX turns a fraction into an x position and NormalizedAt inverts it
 * through the same two ends, so pointer and drawing agree. Changes made through SetValue are
 * clamped, stored and then announced.
 */
#include "engine/render/Slider.h"

#include <algorithm>
#include <numbers>

#include "engine/render/CairoDraw.h"

namespace engine {

void Slider::SetValue(float newValue) {
    // The limits may be given in reverse; std::clamp needs lo <= hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float clamped = std::clamp(newValue, lo, hi);
    if (clamped == value) return;
    // Stored before the listeners run, so one that reads value sees the new number.
    value = clamped;
    onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Clamped because value can be assigned directly, outside the limits. Reversed limits work
    // too: 7.5 from 10 down to 0 gives -2.5 / -10 = 0.25.
    return Clamp01((value - minValue) / (maxValue - minValue));
}

float Slider::TrackX(float t) const {
    Rect r = object().LocalRect();
    // A 100 x 20 bar at x = 0 with a handle insets by 10, so t = 0, 0.5 and 1 land at 10, 50 and
    // 90.
    float inset = handleColor ? r.h / 2 : 0;
    return r.x + inset + (r.w - 2 * inset) * t;
}

float Slider::NormalizedAt(Vec2 local) const {
    float x0 = TrackX(0), x1 = TrackX(1);
    // A bar no wider than its insets leaves no track to divide by.
    return x1 > x0 ? Clamp01((local.x - x0) / (x1 - x0)) : 0;
}

void Slider::AddLook(LookHash& key) const {
    key.Add(normalizedValue()).Add(backgroundColor).Add(fillColor).Add(handleColor);
}

Rect Slider::InkBox() const {
    Rect r = object().LocalRect();
    if (!handleColor) return r;
    // The handle's radius is 1.2 times the bar's half height, its outline half a line wider.
    float reach = r.h * 0.1f + std::max(1.0f, r.h / 2 * 0.15f);
    return {r.x - reach, r.y - reach, r.w + 2 * reach, r.h + 2 * reach};
}

void Slider::DrawUi(cairo_t* cr, Color tint) const {
    Rect r = object().LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    float radius = r.h / 2;
    float t = normalizedValue();
    cairo_new_path(cr);
    draw::AppendRoundedRect(cr, r, radius);
    draw::SetSource(cr, draw::Multiply(backgroundColor, tint));
    cairo_fill(cr);
    if (t > 0) {
        // The fill is the bar's own shape, cut at the value, so its left end stays round.
        cairo_save(cr);
        // With a handle, the cut lies under its centre, which hides the straight edge.
        cairo_rectangle(cr, r.x, r.y, TrackX(t) - r.x, r.h);
        cairo_clip(cr);
        draw::AppendRoundedRect(cr, r, radius);
        draw::SetSource(cr, draw::Multiply(fillColor, tint));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (handleColor) {
        cairo_new_path(cr);
        cairo_arc(cr, TrackX(t), r.y + radius, radius * 1.2, 0, 2 * std::numbers::pi);
        draw::SetSource(cr, draw::Multiply(*handleColor, tint));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, std::max(1.0f, radius * 0.15f));
        draw::SetSource(cr, draw::Multiply(Color{0, 0, 0, 0.25f}, tint));
        cairo_stroke(cr);
    }
}

}  // namespace engine
