#include "app/GameScenes.h"

#include "app/PlaceholderScene.h"

namespace app {

std::vector<engine::SceneBuilder> GameScenes(const std::string& contentDir,
                                             const BuildSettings& settings) {
    (void)contentDir;
    (void)settings;
    return {BuildPlaceholderScene};
}

}  // namespace app
