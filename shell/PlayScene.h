#pragma once
// The play scene (kPlayScene): the level on screen, the stroke controller and pen, the level
// manager and progress, the HUD, and the panels over it (level selection, the end-of-levels popup,
// the rating prompt, the promotion popup, the update panel, the settings, the testers' panel).
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/LevelCatalogue.h"
#include "game/SceneSettings.h"
#include "services/ServiceSettings.h"

namespace Vorlicket {

class LevelTemplates;

struct PlaySceneContent {
    SceneSettings settings;
    LevelCatalogue catalogue;
    std::shared_ptr<LevelTemplates> templates;
    std::string soundDir;  // music1..5, click, win, clap1..3 (.ogg)
};

// Reads the scene settings, the catalogue and the template folder under contentDir.
PlaySceneContent LoadPlaySceneContent(const std::string& contentDir);

void BuildPlayScene(engine::Engine& engine, const PlaySceneContent& content,
                    const ServiceSettings& services = {});

}  // namespace Vorlicket
