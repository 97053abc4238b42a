#pragma once
// Game: one running game — the engine, its platform services, the renderer and the frame it
// draws into. The window and the headless driver both run the same Game.
#include <memory>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

class Surface;

class Game {
public:
    Game(std::unique_ptr<Platform> platform, std::vector<SceneBuilder> scenes);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    static constexpr float kHeadlessFrame = 1.0f / 60.0f;  // seconds

    // Builds the first scene; call once before the first frame.
    void Boot(int sceneIndex = 0);
    // One frame of `seconds`; the driver has fed this frame's input already.
    void Frame(float seconds);
    // Draws what changed since the last call into surface(), at the engine's screen size; when
    // nothing changed the surface keeps the last frame's pixels, which are the picture. Says which
    // pixels were drawn.
    FrameChange Render();
    void Resize(int width, int height);

    Engine& engine() { return engine_; }
    Platform& platform() { return *platform_; }
    Input& input() { return platform_->input; }
    Surface& surface() { return *surface_; }

private:
    // The platform outlives the engine: tearing the scene down still reaches its services.
    std::unique_ptr<Platform> platform_;
    Engine engine_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Surface> surface_;
};

}  // namespace engine
