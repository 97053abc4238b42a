#pragma once
// One game on the play scene, on a test platform, for playing a template headless.
#include <memory>
#include <vector>

#include "engine/app/Game.h"
#include "shell/PlayScene.h"

namespace leveltool {

class PlaySession {
public:
    // Opens level 1, which `content`'s catalogue maps to the template under test.
    explicit PlaySession(const Vorlicket::PlaySceneContent& content);
    // Presses at the first point, moves to each further point one frame each, releases at the
    // last; returns whether the level was solved.
    bool Play(const std::vector<engine::Vec2>& pointer);

private:
    std::unique_ptr<engine::Game> game_;
};

}  // namespace leveltool
