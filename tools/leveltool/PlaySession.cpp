#include "tools/leveltool/PlaySession.h"

#include "engine/input/Camera.h"
#include "game/GameMgr.h"

namespace leveltool {

PlaySession::PlaySession(const Vorlicket::PlaySceneContent& content) {
    const Vorlicket::PlaySceneContent* shared = &content;
    game_ = std::make_unique<engine::Game>(
        engine::Platform::CreateForTests(),
        std::vector<engine::SceneBuilder>{[shared](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *shared); }});
    game_->Boot(0);
    for (int i = 0; i < 2; ++i) {
        game_->input().BeginFrame();
        game_->Frame(engine::Game::kHeadlessFrame);
    }
}

void PlaySession::Frame(engine::Vec2 world, int what) {
    engine::Camera* camera = engine::Camera::Main(game_->engine());
    engine::Vec2 px = camera ? camera->WorldToScreen(world) : engine::Vec2{};
    auto& in = game_->input();
    in.BeginFrame();
    if (what == 0) in.PointerDown(px);
    if (what == 1) in.PointerMove(px);
    if (what == 2) in.PointerUp(px);
    game_->Frame(engine::Game::kHeadlessFrame);
}

bool PlaySession::Play(const std::vector<engine::Vec2>& pointer) {
    Vorlicket::GameMgr* mgr = Vorlicket::GameMgr::Instance();
    if (!mgr || pointer.empty()) return false;
    int before = mgr->_level;
    Frame(pointer.front(), 0);
    for (size_t i = 1; i < pointer.size(); ++i) Frame(pointer[i], 1);
    Frame(pointer.back(), 2);
    return mgr->_level != before;
}

}  // namespace leveltool
