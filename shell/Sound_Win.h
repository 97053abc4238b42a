#pragma once
// The win sound with a randomly chosen clap, played together when a level is solved.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace Vorlicket::GameCtr::SoundManager {

class Sound_Win : public engine::Behaviour<Sound_Win> {
public:
    static inline engine::Ref<Sound_Win> SoundWin;
    engine::Ref<engine::AudioSource> _audio;
    std::shared_ptr<engine::AudioClip> _clipWin;
    engine::Ref<engine::AudioSource> _audioClap;
    std::shared_ptr<engine::AudioClip> _clipClap1, _clipClap2, _clipClap3;
    int indexclipClap = 1;  // the clap drawn last, 1 to 3

    void CheckSoundWin(bool isturnOff);
    void randomClipClap();
    void PlaySoundWin(bool isturnOff);
    void PauseSoundWin(bool isturnOff);
    void MuteSoundWinTrue();
    void MuteSoundWinFalse();

protected:
    void Awake() override;
};

}  // namespace Vorlicket::GameCtr::SoundManager
