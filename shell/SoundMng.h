#pragma once
// The sound, music and vibration switches, and the win sound and vibration they gate. Their
// stored switches and the sounds themselves arrive with the audio settings; until then the
// switches read as on and the win sound and vibration do nothing.
#include "engine/core/Engine.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::SoundManager {

using Vorlicket::RegisterFirst;

class SoundMng : public engine::Behaviour<SoundMng> {
public:
    static inline engine::Ref<SoundMng> Soundmng;
    bool isturnOff = false;     // sound effects off
    bool isVibrateOff = false;  // vibration off

protected:
    void Awake() override {
        RegisterFirst(Soundmng, *this);
    }
};

class Sound_Win : public engine::Behaviour<Sound_Win> {
public:
    static inline engine::Ref<Sound_Win> SoundWin;
    // Plays the win sound with a clap unless `isOff`.
    void PlaySoundWin(bool isOff) { (void)isOff; }

protected:
    void Awake() override {
        RegisterFirst(SoundWin, *this);
    }
};

class vibration : public engine::Behaviour<vibration> {
public:
    static inline engine::Ref<vibration> INSvibration;
    // Vibrates unless `isOff`.
    void vibra(bool isOff) { (void)isOff; }

protected:
    void Awake() override {
        RegisterFirst(INSvibration, *this);
    }
};

}  // namespace Vorlicket::GameCtr::SoundManager
