#pragma once
// The offline panel and its loading indicator, on the interface root kept across scenes.
#include "engine/core/Engine.h"

namespace Vorlicket {

class CheckInternet;

// Builds the kept root "KeptCanvas" (over the screens, under the ads) with the panel
// "InternetPanel" (its retry button "BtnRetryInternet" calls CloseInternet) and, beside it, the
// indicator "InternetLoading". The panel starts shown, so it wakes before the HUD's first check.
// Returns the panel's component; on a later scene, the new copy that removes itself.
CheckInternet* BuildInternetPanel(engine::Engine& e);

}  // namespace Vorlicket
