#pragma once
// The promotion popup in play ("PopupPush", hidden until the promotion's schedule opens it): a
// full-screen dim that keeps presses off the level, and a card with the promoted app's icon
// ("imgIconPush") and name ("txtNameGame"), a download button ("BtnDownloadGame") that follows
// the store link and closes the popup, and a close button ("BtnClosePush").
#include "engine/core/Engine.h"

namespace Vorlicket {

class PopupPush;

// Builds the popup into `canvas` with its two buttons wired; returns its PopupPush.
PopupPush* BuildPushPopup(engine::Engine& e, engine::Object* canvas);

}  // namespace Vorlicket
