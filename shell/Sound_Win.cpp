/*
 * Keeps the win sound and the clap on two audio sources. CheckSoundWin sets their clips and
 * PlaySoundWin starts whatever the sources then hold, so a new clap is heard only after another
 * draw.
 */
#include "shell/Sound_Win.h"

#include "engine/device/Device.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::SoundManager {

void Sound_Win::Awake() {
    RegisterFirst(SoundWin, *this);
}

void Sound_Win::CheckSoundWin(bool isturnOff) {
    auto* win = _audio.Get();
    if (isturnOff) {
        if (win) win->clip = nullptr;
        return;
    }
    if (win) win->clip = _clipWin;
    randomClipClap();
}

void Sound_Win::randomClipClap() {
    // The upper bound is left out, so the draw gives 1, 2 or 3; a 2 picks _clipClap2.
    indexclipClap = engine().device().RandomRange(1, 4);
    if (auto* clap = _audioClap.Get())
        clap->clip = indexclipClap == 1 ? _clipClap1 : indexclipClap == 2 ? _clipClap2 : _clipClap3;
}

void Sound_Win::PlaySoundWin(bool isturnOff) {
    if (isturnOff) return;
    if (auto* win = _audio.Get()) win->Play();
    if (auto* clap = _audioClap.Get()) clap->Play();
}

void Sound_Win::PauseSoundWin(bool isturnOff) {
    if (isturnOff) MuteSoundWinTrue();
}

// Stops both sources and leaves their mute flags alone.
void Sound_Win::MuteSoundWinTrue() {
    if (auto* win = _audio.Get()) win->Stop();
    if (auto* clap = _audioClap.Get()) clap->Stop();
}

void Sound_Win::MuteSoundWinFalse() {
    if (auto* win = _audio.Get()) win->mute = false;
    if (auto* clap = _audioClap.Get()) clap->mute = false;
}

}  // namespace Vorlicket::GameCtr::SoundManager
