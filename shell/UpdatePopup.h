#pragma once
// The update panel of the play scene: "PopupUpdate", a dimmed screen that takes every press, with
// a card reading "Update available", the announced version ("txtversion") and the update button
// "BtnUpdate". The panel's own object carries PopupUpdate, which hides it as it wakes and opens
// it when the installed version is older than the announced one.
#include "engine/core/Engine.h"

namespace Vorlicket {

class PopupUpdate;

PopupUpdate* BuildUpdatePopup(engine::Engine& e, engine::Object* canvas);

}  // namespace Vorlicket
