/*
 * Cycles through the music slots: Update waits until no source is playing, then StartSlot starts
 * the next one and moves both indexes on.
 */
#include "shell/Bg_Sound.h"

#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::SoundManager {

void Bg_Sound::Awake() {
    RegisterFirst(BG_sound, *this);
}

void Bg_Sound::StartSlot(int k) {
    if (auto* source = _audio[size_t(k)].Get()) {
        source->clip = clip[size_t(k)];
        source->Play();
    }
    indexHitory = k;
    indexClip = k == 4 ? 0 : k + 1;
}

void Bg_Sound::Update() {
    // While switched off, silence must not count as a finished track.
    if (ischeck) return;
    for (auto& source : _audio)
        if (source && source->isPlaying()) return;
    int k = indexClip;
    // Both indexes begin at 0, so nothing starts here until PlayMusic has started slot 0 and moved
    // indexClip to 1.
    if (k < 0 || k > 4 || k == indexHitory) return;
    for (int other = 0; other < 5; ++other)
        if (other != k)
            if (auto* source = _audio[size_t(other)].Get()) source->clip = nullptr;
    StartSlot(k);
}

void Bg_Sound::PlayMusic(bool muted) {
    if (muted) return;
    ischeck = false;
    StartSlot(indexHitory);
}

void Bg_Sound::PauseMusic(bool muted) {
    if (!muted) return;
    ischeck = true;
    for (auto& source : _audio)
        if (source) source->Pause();
}

}  // namespace Vorlicket::GameCtr::SoundManager
