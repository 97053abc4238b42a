/*
 * Vibrates the device on request and keeps a flag that turns true again after a short wait.
 */
#include "shell/vibration.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::SoundManager {

void vibration::Awake() {
    RegisterFirst(INSvibration, *this);
}

void vibration::vibra(bool isvibra) {
    istrue = isvibra;
    if (isvibra) return;
    engine().device().Vibrate();
    // The object is passed as a parameter, not captured: the coroutine keeps its parameters across
    // the wait, while the lambda itself is gone by then.
    StartRoutine([](vibration* self) -> engine::Routine {
        co_await engine::Wait(0.2);
        self->istrue = true;
        engine::log::Info("Istrue");
    }(this));
}

}  // namespace Vorlicket::GameCtr::SoundManager
