#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/core/Engine.h"
#include "net/ServerSettings.h"
#include "shell/PlayScene.h"

namespace app {

// The game's scene list, each scene at its index in shell/SceneIndex.h (loading, main screen,
// play); the loading scene starts the server conversation with the servers the settings name.
std::vector<engine::SceneBuilder> GameScenes(const std::string& contentDir,
                                             const BuildSettings& settings);
// The same list over play content already read; without servers the game plays offline.
std::vector<engine::SceneBuilder> GameScenes(
    std::shared_ptr<const Vorlicket::PlaySceneContent> play,
    const TzNetWork::ServerSettings& server = {}, const Vorlicket::ServiceSettings& services = {});

}  // namespace app
