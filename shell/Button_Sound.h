/*
 * Plays one shared click through a single audio source, with each method taking the switch's state
 * as an argument, where true means sound effects are off.
 */
#pragma once
// The click of every button, silent while sound effects are off.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::SoundManager {

class Button_Sound : public engine::Behaviour<Button_Sound> {
public:
    static inline engine::Ref<Button_Sound> btn_sound;
    engine::Ref<engine::AudioSource> _audio;
    std::shared_ptr<engine::AudioClip> _clipWin;  // the click

    // Turning effects off removes the clip from the source, and turning them on puts _clipWin
    // back, so call this with false before the first PlaySoundbtn.
    void CheckSoundbtn(bool isturnOff) {
        if (auto* a = _audio.Get()) a->clip = isturnOff ? nullptr : _clipWin;
    }
    void PlaySoundbtn(bool isturnOff) {
        if (auto* a = _audio.Get(); a && !isturnOff) a->Play();
    }
    void PauseSoundbtn(bool isturnOff) {
        if (auto* a = _audio.Get(); a && isturnOff) a->Pause();
    }

protected:
    void Awake() override { RegisterFirst(btn_sound, *this); }
};

}  // namespace Vorlicket::GameCtr::SoundManager
