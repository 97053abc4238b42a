#pragma once
// Canvas: the root of a user-interface tree, drawn in screen space after the world, canvases by
// sortingOrder (lower first), then in scene order. Its object's rectangle covers the screen:
// origin at the screen's centre, y up, in layout units (pixels divided by the scale factor).
// CanvasScaler, on the same object, sets that factor from a reference resolution.
// A world-space canvas instead keeps its own rectangle and is laid into the world by its object's
// transform (layout units times the object's world scale give world units); it is drawn through
// the main camera before the screen-space canvases, and catches the pointer there too.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class CanvasScaler : public Behaviour<CanvasScaler> {
public:
    // Pixels the layout is designed for; the scene builder sets it. Unset (zero): one pixel per
    // layout unit, as without a scaler.
    Vec2 referenceResolution{};
    float matchWidthOrHeight = 0;  // 0 fits the reference width, 1 the height; between blends

    // Pixels per layout unit on a screen of this many pixels:
    // 2 ^ lerp(log2(width / refWidth), log2(height / refHeight), match).
    float ScaleFactor(Vec2 screenPixels) const;
};

class Camera;

class Canvas : public Behaviour<Canvas> {
public:
    int sortingOrder = 0;
    bool worldSpace = false;

    // Pixels per layout unit: the scaler's factor, or 1 without a live scaler.
    float ScaleFactor(Vec2 screenPixels) const;
    // Sizes the canvas object to cover the screen: size = screen pixels / ScaleFactor.
    // A world-space canvas keeps its size.
    void Fit(Vec2 screenPixels);
    // Layout units (canvas space: centre origin, y up) to pixels (top-left origin, y down);
    // for a world-space canvas, through its object's world transform and the main camera.
    Affine CanvasToPixels(Vec2 screenPixels) const;
};

// The engine's screen size in pixels.
inline Vec2 ScreenSize(const Engine& engine) {
    return {float(engine.screenWidth), float(engine.screenHeight)};
}

// World units to pixels (top-left origin, y down) as the camera sees them.
Affine WorldToPixels(const Camera& camera);

// Fills out with the live canvases in drawing order (world-space ones first), each fitted to the
// engine's screen. A canvas inside another canvas's tree is a canvas of its own, drawn in its own
// place.
void FitCanvases(const Engine& engine, std::vector<Canvas*>& out);

// The canvas whose tree holds o (the nearest one above it, o included), or nullptr.
Canvas* CanvasOf(const Object& o);

}  // namespace engine
