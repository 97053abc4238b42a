#include "app/GameScenes.h"

#include <memory>

#include "shell/LoadingScene.h"
#include "shell/MainScreen.h"

namespace app {

std::vector<engine::SceneBuilder> GameScenes(const std::string& contentDir,
                                             const BuildSettings& settings) {
    (void)settings;
    return GameScenes(std::make_shared<const Vorlicket::PlaySceneContent>(
        Vorlicket::LoadPlaySceneContent(contentDir)));
}

std::vector<engine::SceneBuilder> GameScenes(
    std::shared_ptr<const Vorlicket::PlaySceneContent> play) {
    auto buildMain = [soundDir = play->soundDir](engine::Engine& e) {
        Vorlicket::BuildMainScreen(e, soundDir);
    };
    auto buildPlay = [play](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *play); };
    return {Vorlicket::BuildLoadingScene, buildMain, buildPlay};
}

}  // namespace app
