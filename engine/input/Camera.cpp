/*
 * Keeps the engine's list of live cameras and converts between screen pixels and world units
 * around the camera's position. Enabling appends and disabling removes without reordering, so Main
 * finds the earliest tagged one.
 */
#include "engine/input/Camera.h"

#include <vector>

namespace engine {

void Camera::OnEnable() {
    engine().liveCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(engine().liveCameras, this);
}

Camera* Camera::Main(const Engine& engine) {
    for (Camera* c : engine.liveCameras)
        if (c->object().tag == "MainCamera") return c;
    return nullptr;
}

Vec3 Camera::ScreenToWorld(Vec2 pixels) const {
    float ppu = PixelsPerUnit();
    Vec3 centre = object().position();
    float x = (pixels.x - float(pixelWidth()) / 2) / ppu + centre.x;
    // Pixel y grows downwards and world y upwards, hence the swapped subtraction: with size 5 and
    // a 600-pixel height, ppu is 60 and pixel y 0 gives centre.y + 5.
    float y = (float(pixelHeight()) / 2 - pixels.y) / ppu + centre.y;
    return {x, y, 0};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    float ppu = PixelsPerUnit();
    Vec3 centre = object().position();
    return {(world.x - centre.x) * ppu + float(pixelWidth()) / 2,
            float(pixelHeight()) / 2 - (world.y - centre.y) * ppu};
}

Rect Camera::ViewRect() const {
    float halfH = orthographicSize;
    float halfW = halfH * float(pixelWidth()) / float(pixelHeight());
    Vec3 c = object().position();
    return {c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH};
}

}  // namespace engine
