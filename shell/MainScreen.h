#pragma once
// The main screen (kMainScreenScene): the title, the player's best level, the play, settings and
// more-games buttons, the settings panel and the screen's own sound rig.
#include <string>

#include "engine/core/Engine.h"
#include "services/ServiceSettings.h"

namespace Vorlicket {

// soundDir: music1..5, click, win, clap1..3 (.ogg); the screen plays silent without it.
void BuildMainScreen(engine::Engine& engine, const std::string& soundDir,
                     const ServiceSettings& services = {});

}  // namespace Vorlicket
