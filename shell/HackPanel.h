#pragma once
// The testers' hidden panel in play: two invisible tap targets ("HackTap" over the level label,
// "TurnHackTap" in the bottom-left corner), the panel ("hack") with its level field and jump
// button, and the readout it can reveal ("repoter").
#include "engine/core/Engine.h"

namespace Vorlicket {

// Builds the panel into `canvas`; `tapCode` is the first tap count of the opening window, and
// `handHint` the tutorial hand a jump hides.
void BuildHackPanel(engine::Engine& e, engine::Object* canvas, int tapCode,
                    engine::Object* handHint);

}  // namespace Vorlicket
