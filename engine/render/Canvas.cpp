/*
 * Works out how large canvases are in layout units, in which order they are drawn, and which
 * affine takes them to pixels. FitCanvases gathers, sorts and then sizes them. CanvasToPixels
 * computes the scale factor afresh, so it matches the fitted size only when given the same screen
 * size.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Camera.h"

namespace engine {

float CanvasScaler::ScaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    // Blending logarithms lets opposite changes cancel: with match 0.5, double the reference width
    // (1) and half its height (-1) blend to 0, a factor of 1. Averaging the plain ratios would
    // give 1.25.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float match = Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::ScaleFactor(Vec2 screen) const {
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFactor(screen) : 1.0f;
}

void Canvas::Fit(Vec2 screen) {
    if (worldSpace) return;
    float f = ScaleFactor(screen);
    // With a factor of 2, a 1600 x 900 screen makes an 800 x 450 canvas.
    object().size = {screen.x / f, screen.y / f};
}

Affine WorldToPixels(const Camera& camera) {
    float ppu = camera.PixelsPerUnit();
    Vec3 centre = camera.object().position();
    // World y points up, pixel rows down; the camera's centre lands in the middle of the screen.
    return {ppu,
            0,
            0,
            -ppu,
            float(camera.pixelWidth()) / 2 - centre.x * ppu,
            float(camera.pixelHeight()) / 2 + centre.y * ppu};
}

Affine Canvas::CanvasToPixels(Vec2 screen) const {
    if (worldSpace) {
        Camera* camera = Camera::Main(engine());
        Affine world = object().WorldMatrix();
        // The right-hand matrix applies first: canvas to world, then world to pixels. Without a
        // main camera the world matrix is returned alone.
        return camera ? WorldToPixels(*camera) * world : world;
    }
    float f = ScaleFactor(screen);
    return {f, 0, 0, -f, screen.x / 2, screen.y / 2};
}

namespace {
// The live canvases in scene order, from the engine's list (no walk of the tree); an object's
// canvas is its first one.
void Collect(const Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : engine.LiveComponentsOf<Canvas>())
        if (c->object().GetComponent<Canvas>() == c) out.push_back(c);
}
}  // namespace

void FitCanvases(const Engine& engine, std::vector<Canvas*>& out) {
    Collect(engine, out);
    // The sort must be stable, so that canvases comparing equal keep the scene order Collect gave
    // them.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // sortingOrder is compared only between canvases of the same kind; a world-space one
        // precedes a screen-space one whatever their numbers.
        if (a->worldSpace != b->worldSpace) return a->worldSpace;
        return a->sortingOrder < b->sortingOrder;
    });
    Vec2 screen = ScreenSize(engine);
    for (Canvas* c : out) c->Fit(screen);
}

Canvas* CanvasOf(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace engine
