#pragma once
// The rating prompt of the play scene: the panel "PopupRateStar" (hidden; a dimmed screen that
// takes every press, so no stroke starts under it) with a card, a title and five star buttons
// "Star1" to "Star5", and its controller on an object of its own ("Popuprate"), so hiding the
// panel does not stop the controller's steps.
#include "engine/core/Engine.h"

namespace Vorlicket {

class Popuprate;

// Builds the panel into `canvas` and the controller wired to it: a star's own image is its
// chosen (gold) look, the image of its first child the unchosen (grey ring) one, and a click on
// star N taps N stars.
Popuprate* BuildRatePanel(engine::Engine& e, engine::Object* canvas);

}  // namespace Vorlicket
