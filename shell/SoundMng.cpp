/*
 * Loads the three off switches at start and hands them to the sound components, then flips, saves
 * and shows them as the player presses the buttons. Each press changes the live field first,
 * because the store, the icons and the click all read it afterwards. The music, win sound and
 * click are reached through their own static Refs and skipped when absent, so the switches still
 * work and are saved without audio.
 */
#include "shell/SoundMng.h"

#include "engine/store/Store.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::SoundManager {

void SoundMng::Awake() {
    RegisterFirst(Soundmng, *this);
}

// True means off: a stored 1 gives true, while a key just written as 0 gives false.
bool SoundMng::LoadSwitch(const char* key) {
    engine::Store& store = engine().store();
    if (!store.HasKey(key)) store.SetInt(key, 0);
    return store.GetInt(key, 0) == 1;
}

void SoundMng::Save(const char* key, bool off) {
    engine().store().SetInt(key, off ? 1 : 0);
}

void SoundMng::Start() {
    isturnOff = LoadSwitch("isturnOff");
    ShowIcons();
    if (Sound_Win* win = Sound_Win::SoundWin.Get()) win->CheckSoundWin(isturnOff);
    if (Button_Sound* click = Button_Sound::btn_sound.Get()) click->CheckSoundbtn(isturnOff);
    muted = LoadSwitch("muted");
    ShowIcons();
    if (Bg_Sound* music = Bg_Sound::BG_sound.Get()) music->PlayMusic(muted);
    isVibrateOff = LoadSwitch("isVibrateOff");
    ShowIcons();
}

// The lambda is generic because the Refs hold both Images and Texts; an unset one is skipped.
void SoundMng::ShowIcons() {
    auto show = [](auto& ref, bool visible) {
        if (auto* c = ref.Get()) c->SetEnabled(visible);
    };
    show(MusicON, !muted), show(MusicONtxt, !muted), show(MusicOFF, muted),
        show(MusicOfftxt, muted);
    show(SoundOn, !isturnOff), show(SoundOntxt, !isturnOff), show(SoundOff, isturnOff),
        show(SoundOfftxt, isturnOff);
    show(VibrateON, !isVibrateOff), show(VibrateONtxt, !isVibrateOff);
    show(VibrateOff, isVibrateOff), show(VibrateOfftxt, isVibrateOff);
}

void SoundMng::PlayClick() {
    // Without live switches the click is told that effects are on.
    SoundMng* switches = Soundmng.Get();
    if (Button_Sound* click = Button_Sound::btn_sound.Get())
        click->PlaySoundbtn(switches && switches->isturnOff);
}

void SoundMng::OnButtonPressMusic() {
    Bg_Sound* music = Bg_Sound::BG_sound.Get();
    if (muted) {
        muted = false;
        if (music) music->PlayMusic(false);
    } else {
        muted = true;
        if (music) music->PauseMusic(true);
    }
    Save("muted", muted);
    ShowIcons();
    PlayClick();
}

void SoundMng::OnButtonPressSound() {
    Sound_Win* win = Sound_Win::SoundWin.Get();
    Button_Sound* click = Button_Sound::btn_sound.Get();
    if (isturnOff) {
        isturnOff = false;
        if (win) win->CheckSoundWin(false);
        if (click) click->CheckSoundbtn(false);
    } else {
        isturnOff = true;
        if (win) {
            // Stops a win sound still playing before its clip is taken away.
            win->PauseSoundWin(true);
            win->CheckSoundWin(true);
        }
    }
    Save("isturnOff", isturnOff);
    ShowIcons();
    // Comes after the flip, so the click follows the new setting.
    PlayClick();
}

void SoundMng::OnButtonPressVibrate() {
    isVibrateOff = !isVibrateOff;
    Save("isVibrateOff", isVibrateOff);
    ShowIcons();
    PlayClick();
}

}  // namespace Vorlicket::GameCtr::SoundManager
