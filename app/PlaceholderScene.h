#pragma once
#include "engine/core/Engine.h"

namespace app {

// The one scene until the game's own scenes land: the title on the game's background.
void BuildPlaceholderScene(engine::Engine& engine);

}  // namespace app
