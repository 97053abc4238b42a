#pragma once
// The main screen's way into play.
#include "engine/core/Engine.h"
#include "shell/SceneIndex.h"

namespace Vorlicket {

class LoadScene : public engine::Behaviour<LoadScene> {
public:
    // Switches to the scene after the active one: from the main screen, the play scene.
    void LoadPlayScene() { engine().LoadScene(engine().activeScene() + 1); }
};
static_assert(kPlayScene == kMainScreenScene + 1,
              "LoadPlayScene loads the scene after the main screen: the play scene must follow it");

}  // namespace Vorlicket
