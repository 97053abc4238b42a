#pragma once
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/core/Engine.h"

namespace app {

// The game's scene list: 0 loading, 1 main screen, 2 play.
std::vector<engine::SceneBuilder> GameScenes(const std::string& contentDir,
                                             const BuildSettings& settings);

}  // namespace app
