#pragma once
// Slider: a horizontal bar showing value between minValue and maxValue, filled from the left,
// with an optional round handle. Pressing or dragging it sets the value while interactable.
#include <optional>

#include "engine/render/Graphic.h"
#include "engine/render/UiEvent.h"

namespace engine {

class Slider : public Behaviour<Slider, Graphic> {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;  // assigning it directly does not notify; SetValue does
    bool interactable = true;
    UiEvent<float> onValueChanged;

    Color backgroundColor = Color::Rgb(0xd9d9d9);
    Color fillColor = Color::Rgb(0x4a90d9);
    std::optional<Color> handleColor = Color::Rgb(0xffffff);  // none: no handle

    // Clamps to [minValue, maxValue] and notifies when the value changed.
    void SetValue(float newValue);
    // Where value lies between minValue (0) and maxValue (1).
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

    // The normalized value under a point of the object's local space (layout units).
    float NormalizedAt(Vec2 local) const;

    void DrawUi(cairo_t* cr, Color tint) const override;
    void AddLook(LookHash& key) const override;
    Rect InkBox() const override;  // the bar and the handle, which stands out of it

private:
    // Where the value t (0..1) sits along the bar: its full width, or inset by the handle's
    // radius so the handle stays on the bar.
    float TrackX(float t) const;
};

}  // namespace engine
