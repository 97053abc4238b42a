#pragma once
// The main screen's way into play.
#include "engine/core/Engine.h"

namespace Vorlicket {

class LoadScene : public engine::Behaviour<LoadScene> {
public:
    // Switches to the scene after the active one (the play scene, from the main screen).
    void LoadPlayScene() { engine().LoadScene(engine().activeScene() + 1); }
};

}  // namespace Vorlicket
