#include "app/GameScenes.h"

#include <memory>

#include "app/PlaceholderScene.h"
#include "shell/PlayScene.h"

namespace app {

std::vector<engine::SceneBuilder> GameScenes(const std::string& contentDir,
                                             const BuildSettings& settings) {
    (void)settings;
    auto play = std::make_shared<Vorlicket::PlaySceneContent>(Vorlicket::LoadPlaySceneContent(contentDir));
    auto buildPlay = [play](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *play); };
    // Loading and main screen come with the game shell; until then the game opens on the play
    // scene, with the placeholder title scene kept at its index.
    return {buildPlay, BuildPlaceholderScene, buildPlay};
}

}  // namespace app
