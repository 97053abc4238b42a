#pragma once
// Background music: five tracks played one after another in a fixed cycle, paused by the music
// switch.
#include <array>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace Vorlicket::GameCtr::SoundManager {

class Bg_Sound : public engine::Behaviour<Bg_Sound> {
public:
    static inline engine::Ref<Bg_Sound> BG_sound;
    std::array<engine::Ref<engine::AudioSource>, 5> _audio;  // slot k plays only track k
    std::array<std::shared_ptr<engine::AudioClip>, 5> clip;  // the tracks, in playing order
    int indexClip = 0;                                       // the slot to start next
    int indexHitory = 0;                                     // the slot started last
    bool ischeck = false;                                    // paused by the switch

    void PlayMusic(bool muted);
    void PauseMusic(bool muted);

protected:
    void Awake() override;
    void Update() override;

private:
    void StartSlot(int k);
};

}  // namespace Vorlicket::GameCtr::SoundManager
