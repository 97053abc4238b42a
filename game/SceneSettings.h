#pragma once
// Scene settings shipped with the game: content/settings.json and content/catalogue.json.
// Every field has a default, so a missing or broken file still gives a playable game.
#include <string>

#include "game/Layers.h"
#include "game/LevelCatalogue.h"

namespace Vorlicket {

inline constexpr float kMostWinStarSeconds = 60;  // a longer glide is taken as a typing slip

struct SceneSettings {
    int playableMaximum = 1400;              // highest level number that may be played
    int startLayer = Layers::kStartDefault;  // collision layer on which a stroke may begin
    float penOffset = 0.3f;                  // world units between the fingertip and the pen cursor
    float winStarDuration = 0.5f;            // seconds of the win star's glide
    int firstLevelLoad = 1;                  // the level loaded when nothing is stored yet
    int tapCode = 5;                         // taps to open the developer panel: this to this + 2
};

// Reads content/settings.json; a missing or malformed file or field logs an error naming it and
// keeps the default.
SceneSettings LoadSceneSettings(const std::string& contentDir);

// Reads content/catalogue.json: one object whose members are the nine list names, each an array
// of template ids. A missing or malformed file logs an error and gives lists that show template 1
// at every level, so the game still runs.
LevelCatalogue LoadCatalogue(const std::string& contentDir);

}  // namespace Vorlicket
