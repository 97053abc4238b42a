#include "app/GameScenes.h"

#include <memory>

#include "shell/LoadingScene.h"
#include "shell/MainScreen.h"
#include "shell/PlayScene.h"

namespace app {

std::vector<engine::SceneBuilder> GameScenes(const std::string& contentDir,
                                             const BuildSettings& settings) {
    (void)settings;
    auto play =
        std::make_shared<Vorlicket::PlaySceneContent>(Vorlicket::LoadPlaySceneContent(contentDir));
    auto buildMain = [soundDir = play->soundDir](engine::Engine& e) {
        Vorlicket::BuildMainScreen(e, soundDir);
    };
    auto buildPlay = [play](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *play); };
    return {Vorlicket::BuildLoadingScene, buildMain, buildPlay};
}

}  // namespace app
