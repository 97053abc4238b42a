/*
 * Joins the engine, its platform services and the renderer into one game: frames advance the
 * engine, and rendering draws its current state into the owned surface.
 */
#include "engine/app/Game.h"

#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"

namespace engine {

Game::Game(std::unique_ptr<Platform> platform, std::vector<SceneBuilder> scenes)
    : platform_(std::move(platform)),
      renderer_(std::make_unique<Renderer>()),
      surface_(std::make_unique<Surface>(engine_.screenWidth, engine_.screenHeight)) {
    // Services go in before the scene list, and so before Boot builds a scene.
    platform_->Install(engine_);
    engine_.SetSceneList(std::move(scenes));
}

// Defined here because the header only forward-declares Surface.
Game::~Game() = default;

void Game::Boot(int sceneIndex) {
    engine_.StartFirstScene(sceneIndex);
}

void Game::Frame(float seconds) {
    engine_.Step(seconds);
}

FrameChange Game::Render() {
    return renderer_->Render(engine_, *surface_);
}

void Game::Resize(int width, int height) {
    engine_.screenWidth = width;
    engine_.screenHeight = height;
}

}  // namespace engine
