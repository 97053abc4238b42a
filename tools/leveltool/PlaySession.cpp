/*
 * Runs the play scene on a test platform and feeds it pointer strokes, reading the outcome from
 * the game manager's level number.
 */
#include "tools/leveltool/PlaySession.h"

#include "engine/app/HeadlessDriver.h"
#include "game/GameMgr.h"
#include "shell/ReferenceSize.h"

namespace leveltool {

PlaySession::PlaySession(const Vorlicket::PlaySceneContent& content) {
    // The scene builder captures this pointer, not a copy, so `content` must stay alive while the
    // builder may run.
    const Vorlicket::PlaySceneContent* shared = &content;
    game_ = std::make_unique<engine::Game>(
        engine::Platform::CreateForTests(),
        std::vector<engine::SceneBuilder>{
            [shared](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *shared); }});
    game_->Resize(Vorlicket::kReferenceWidth, Vorlicket::kReferenceHeight);
    game_->Boot(0);
    for (int i = 0; i < 2; ++i) {
        game_->input().BeginFrame();
        game_->Frame(engine::Game::kHeadlessFrame);
    }
}

bool PlaySession::Play(const std::vector<engine::Vec2>& pointer) {
    Vorlicket::GameMgr* mgr = Vorlicket::GameMgr::Instance();
    if (!mgr || pointer.empty()) return false;
    // A change in this number counts as a solve, so a further call is judged from the new level.
    int before = mgr->_level;
    engine::PointerStroke(*game_, pointer);
    return mgr->_level != before;
}

}  // namespace leveltool
