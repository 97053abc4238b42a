/*
 * Fits a background picture to the camera's view once, when the scene starts. Start gathers the
 * sprite's world bounds and the main camera's size and pixels, and BackgroundScale does the
 * arithmetic without touching the engine. If the sprite, the camera or a usable size is missing,
 * Start logs a warning and leaves the scale alone.
 */
#include "shell/BGScale.h"

#include "engine/input/Camera.h"
#include "engine/log/Log.h"

namespace Vorlicket {

std::optional<engine::Vec2> BackgroundScale(engine::Vec2 picture, float halfHeight,
                                            engine::Vec2 screen) {
    if (picture.x <= 0 || picture.y <= 0 || halfHeight <= 0 || screen.x <= 0 || screen.y <= 0)
        return std::nullopt;
    // With halfHeight 5 on a 1080 x 1920 screen the view is 10 high and 10 * 1080 / 1920 = 5.625
    // wide. A picture of 2.8125 x 4 then gets x = 2 and y = (10 / 4) * 0.5 = 1.25.
    float worldWidth = 2 * halfHeight * screen.x / screen.y;
    // Half of the view's height: the picture is a band, not a full backdrop.
    return engine::Vec2{worldWidth / picture.x, (2 * halfHeight / picture.y) * 0.5f};
}

void BGScale::Start() {
    engine::SpriteRenderer* sprite = spr.Get();
    if (!sprite) {
        engine::log::Warning("BGScale on '{}' has no sprite: the background keeps its scale",
                             object().name);
        return;
    }
    engine::Camera* camera = engine::Camera::Main(engine());
    if (!camera) {
        engine::log::Warning("BGScale on '{}' finds no main camera: the background keeps its scale",
                             object().name);
        return;
    }
    // Measured before any change, as the picture stands in the world now.
    engine::Rect bounds = sprite->bounds();
    engine::Vec2 screen{float(camera->pixelWidth()), float(camera->pixelHeight())};
    auto scale = BackgroundScale({bounds.w, bounds.h}, camera->orthographicSize, screen);
    if (!scale) {
        engine::log::Warning(
            "BGScale on '{}': the picture ({} x {} world units) or the view ({} high, {} x {} "
            "pixels) has no size: the background keeps its scale",
            object().name, bounds.w, bounds.h, 2 * camera->orthographicSize, screen.x, screen.y);
        return;
    }
    // Only x and y are replaced; z keeps its value.
    object().localScale = {scale->x, scale->y, object().localScale.z};
}

}  // namespace Vorlicket
