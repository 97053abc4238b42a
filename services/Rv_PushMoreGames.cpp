#include "services/Rv_PushMoreGames.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"

namespace Vorlicket {

void Rv_PushMoreGames::RandomIconMoregame(engine::Image* img) {
    (void)img;
}

void Rv_PushMoreGames::OnClickMoreGame() {
    if (!urlMoregames) {
        engine::log::Info("More games: there is no promoted app yet");
        return;
    }
    if (engine().services.device) engine().device().OpenUrl(*urlMoregames);
}

void Rv_PushMoreGames::Start() {}

void Rv_PushMoreGames::Awake() {
    current = this;
}

}  // namespace Vorlicket
