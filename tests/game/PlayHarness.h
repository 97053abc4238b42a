#pragma once
// The real play scene on a test platform (in-memory store, fake device, headless audio), with
// helpers that press, draw and release in world coordinates through the input path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/input/Camera.h"
#include "engine/store/Store.h"
#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "game/LineDetector.h"
#include "shell/PlayScene.h"

namespace playtest {

using engine::Vec2;
using Vorlicket::GameCtr::DrawLineController::DrawLineCtr;

inline std::string FixtureContent() {
    return std::string(ML_TEST_DATA_DIR) + "/play";
}

class PlayHarness {
public:
    // `prepare` may write stored keys or change the content before the scene starts;
    // `setUpPlatform`, run before it, may replace the test platform's services or set their
    // answers (a store file that outlives the game, the device's version); `install` may point
    // the engine at other platform services (an ad SDK double) before it boots.
    explicit PlayHarness(
        const std::function<void(engine::Store&, Vorlicket::PlaySceneContent&)>& prepare = {},
        const std::function<void(engine::Platform&)>& setUpPlatform = {},
        const std::function<void(engine::Engine&)>& install = {}) {
        content_ = std::make_shared<Vorlicket::PlaySceneContent>(
            Vorlicket::LoadPlaySceneContent(FixtureContent()));
        auto platform = engine::Platform::CreateForTests();
        if (setUpPlatform) setUpPlatform(*platform);
        if (prepare) prepare(*platform->store, *content_);
        auto content = content_;
        game = std::make_unique<engine::Game>(
            std::move(platform), std::vector<engine::SceneBuilder>{[content](engine::Engine& e) {
                Vorlicket::BuildPlayScene(e, *content);
            }});
        if (install) install(game->engine());
        game->Boot(0);
        Frames(2);
    }

    std::unique_ptr<engine::Game> game;

    engine::Engine& engine() { return game->engine(); }
    engine::Store& store() { return *game->platform().store; }
    Vorlicket::GameMgr& mgr() { return *Vorlicket::GameMgr::Instance(); }
    DrawLineCtr& drawer() { return *DrawLineCtr::Instance(); }
    Vorlicket::LineDetector& checker() { return *Vorlicket::LineDetector::Ins.Get(); }
    Vorlicket::GameData::GameData& data() { return *Vorlicket::GameData::GameData::Ins.Get(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->input().BeginFrame();
            game->Frame(engine::Game::kHeadlessFrame);
        }
    }
    void Press(Vec2 world) { engine::PointerFrame(*game, engine::PointerAction::Press, world); }
    void Move(Vec2 world) { engine::PointerFrame(*game, engine::PointerAction::Move, world); }
    void Release(Vec2 world) { engine::PointerFrame(*game, engine::PointerAction::Release, world); }
    // Presses and releases on the control named `name` (an active object), a frame each; false
    // when there is no such control on screen.
    bool Click(const std::string& name) {
        engine::Object* o = engine().Find(name);
        return o && engine::ClickControl(*game, *o);
    }
    // Press at the first point, one frame per further point, release at the last.
    void Stroke(const std::vector<Vec2>& points) {
        Press(points.front());
        for (size_t i = 1; i < points.size(); ++i) Move(points[i]);
        Release(points.back());
    }

private:
    std::shared_ptr<Vorlicket::PlaySceneContent> content_;
};

// Points from a to b, `steps` segments, both ends included.
inline std::vector<Vec2> Line(Vec2 a, Vec2 b, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
    return out;
}

// The fixture level's solving stroke: along the square's missing top side.
inline std::vector<Vec2> TopSide() {
    return Line({-1, 1}, {1, 1}, 20);
}

}  // namespace playtest
