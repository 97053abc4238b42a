#pragma once
// The three player switches (sound effects, music, vibration), kept in the store under
// "isturnOff", "muted" and "isVibrateOff" (1 off, anything else on), with their icons.
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "shell/Bg_Sound.h"
#include "shell/Button_Sound.h"
#include "shell/Sound_Win.h"
#include "shell/vibration.h"

namespace Vorlicket::GameCtr::SoundManager {

class SoundMng : public engine::Behaviour<SoundMng> {
public:
    static inline engine::Ref<SoundMng> Soundmng;
    bool muted = false;         // music off
    bool isturnOff = false;     // sound effects off
    bool isVibrateOff = false;  // vibration off
    engine::Ref<engine::Image> MusicON, MusicOFF, SoundOn, SoundOff, VibrateON, VibrateOff;
    engine::Ref<engine::Text> MusicONtxt, MusicOfftxt, SoundOntxt, SoundOfftxt, VibrateONtxt,
        VibrateOfftxt;

    void OnButtonPressMusic();
    void OnButtonPressSound();
    void OnButtonPressVibrate();
    // The buttons' click: plays it unless the live switches say sound effects are off.
    static void PlayClick();
    // Shows each switch's ON or OFF icon as the switches stand (after new icons were given).
    void ShowIcons();

protected:
    void Awake() override;
    void Start() override;

private:
    bool LoadSwitch(const char* key);  // writes 0 first when the key is missing
    void Save(const char* key, bool off);
};

}  // namespace Vorlicket::GameCtr::SoundManager
