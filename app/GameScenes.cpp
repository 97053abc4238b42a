/*
 * Makes the list of functions that build the game's scenes. The first GameScenes reads the play
 * content from disk and passes it to the second, which wraps each scene's build call in a lambda
 * holding what that call needs. No scene is built here: that happens when a builder is called with
 * an engine.
 */
#include "app/GameScenes.h"

#include <memory>

#include "shell/LoadingScene.h"
#include "shell/MainScreen.h"
#include "shell/SceneIndex.h"

namespace app {

namespace {
// With non-negative indexes, the asserts below mean the three scenes fill places 0, 1 and 2 with
// no gap.
constexpr int kSceneCount = 3;
static_assert(Vorlicket::kLoadingScene != Vorlicket::kMainScreenScene &&
                  Vorlicket::kLoadingScene != Vorlicket::kPlayScene &&
                  Vorlicket::kMainScreenScene != Vorlicket::kPlayScene,
              "each scene has a place of its own");
static_assert(Vorlicket::kLoadingScene < kSceneCount && Vorlicket::kMainScreenScene < kSceneCount &&
                  Vorlicket::kPlayScene < kSceneCount,
              "every place is in the list");
}  // namespace

std::vector<engine::SceneBuilder> GameScenes(const std::string& contentDir,
                                             const BuildSettings& settings) {
    return GameScenes(std::make_shared<const Vorlicket::PlaySceneContent>(
                          Vorlicket::LoadPlaySceneContent(contentDir)),
                      ServerSettingsOf(settings), settings.services);
}

std::vector<engine::SceneBuilder> GameScenes(
    std::shared_ptr<const Vorlicket::PlaySceneContent> play,
    const TzNetWork::ServerSettings& server, const Vorlicket::ServiceSettings& services) {
    auto buildLoading = [server](engine::Engine& e) { Vorlicket::BuildLoadingScene(e, server); };
    auto buildMain = [soundDir = play->soundDir, services](engine::Engine& e) {
        Vorlicket::BuildMainScreen(e, soundDir, services);
    };
    // Shares ownership of the content, so it outlives the caller's pointer for as long as a copy
    // of this builder exists.
    auto buildPlay = [play, services](engine::Engine& e) {
        Vorlicket::BuildPlayScene(e, *play, services);
    };
    // Each builder goes to the place shell/SceneIndex.h gives its scene, whatever the order here.
    std::vector<engine::SceneBuilder> scenes(std::size_t{kSceneCount});
    scenes[Vorlicket::kLoadingScene] = buildLoading;
    scenes[Vorlicket::kMainScreenScene] = buildMain;
    scenes[Vorlicket::kPlayScene] = buildPlay;
    return scenes;
}

}  // namespace app
