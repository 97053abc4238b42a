#pragma once
// The loading scene (kLoadingScene): the title, a spinner and the bar that fills while the main
// screen loads.
#include "engine/core/Engine.h"

namespace Vorlicket {

void BuildLoadingScene(engine::Engine& engine);

}  // namespace Vorlicket
