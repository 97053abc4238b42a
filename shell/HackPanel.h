#pragma once
// The testers' hidden panel in play: two invisible tap targets ("HackTap" over the level label,
// "TurnHackTap" in the bottom-left corner), the panel ("hack") with its level field and jump
// button, and the readout it can reveal ("repoter").
#include "engine/core/Engine.h"

namespace Vorlicket {

class Hack;

// Builds the panel into `canvas`; `tapCode` is the first tap count of the opening window. Returns
// the panel's Hack, whose tutorial hand (`HandHint`, hidden by a jump) is the caller's to set.
Hack* BuildHackPanel(engine::Engine& e, engine::Object* canvas, int tapCode);

}  // namespace Vorlicket
