#pragma once
// A short vibration when a level is solved, unless vibration is switched off.
#include "engine/core/Engine.h"

namespace Vorlicket::GameCtr::SoundManager {

class vibration : public engine::Behaviour<vibration> {
public:
    static inline engine::Ref<vibration> INSvibration;
    bool istrue = false;

    // Vibrates unless `isvibra` (the vibration-off switch).
    void vibra(bool isvibra);

protected:
    void Awake() override;
};

}  // namespace Vorlicket::GameCtr::SoundManager
