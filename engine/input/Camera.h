#pragma once
// Camera: an orthographic view of the world, centred on its object's position.
// Screen pixels have their origin at the top-left; world y points up.
#include "engine/core/Engine.h"

namespace engine {

class Camera : public Behaviour<Camera> {
public:
    float orthographicSize = 5;  // half the view's height, world units
    Color background = Color::Rgb(0xffffff);

    // The camera tagged "MainCamera" that became live first in this engine's world, or nullptr.
    // Looks through the engine's live cameras only, not the scene, so it costs nothing however
    // large the scene.
    static Camera* Main(const Engine& engine);

    int pixelWidth() const { return engine().screenWidth; }
    int pixelHeight() const { return engine().screenHeight; }
    float PixelsPerUnit() const { return float(pixelHeight()) / (2 * orthographicSize); }
    Vec3 ScreenToWorld(Vec2 pixels) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // The world rectangle that the view shows.
    Rect ViewRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
