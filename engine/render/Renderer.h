#pragma once
// Renderer: draws one frame in a single Cairo pass: the main camera's background (white without
// a camera), the world's renderers through the camera by sortingOrder then scene order, and
// then the canvases by sortingOrder. Keeps its work lists between frames.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Surface.h"

namespace engine {

class Camera;
class Canvas;
class WorldRenderer;

class Renderer {
public:
    // Draws the engine's current state into target, resized first to the engine's screen if
    // it differs. Lays out each canvas for that screen.
    void Render(const Engine& engine, Surface& target);

private:
    void DrawWorld(const Engine& engine, const Camera& camera, cairo_t* cr);
    void DrawCanvas(Canvas& canvas, Vec2 screen, cairo_t* cr);

    std::vector<WorldRenderer*> world_;
    std::vector<Canvas*> canvases_;
};

}  // namespace engine
