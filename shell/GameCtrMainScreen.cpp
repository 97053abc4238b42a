#include "shell/GameCtrMainScreen.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "services/Rv_PushMoreGames.h"
#include "shell/Button_Sound.h"
#include "shell/SoundMng.h"

namespace Vorlicket {

using GameCtr::SoundManager::Button_Sound;
using GameCtr::SoundManager::SoundMng;

void GameCtrMainScreen::Click() {
    SoundMng* switches = SoundMng::Soundmng.Get();
    Button_Sound* click = Button_Sound::btn_sound.Get();
    if (!switches || switches->isturnOff || !click) return;
    if (engine::AudioSource* source = click->_audio.Get()) source->Play();
}

void GameCtrMainScreen::_OnClickMoregames() {
    Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get();
    if (!promo || !promo->urlMoregames) {
        engine::log::Info("More games: no app picked yet, nothing to open");
        return;
    }
    if (engine().services.device) engine().device().OpenUrl(*promo->urlMoregames);
}

void GameCtrMainScreen::OnRandomMoregames() {
    Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get();
    if (!promo) return;
    promo->RandomIconMoregame(imgMoregames.Get());
    promo->RandomIconMoregame(imgMoregameSetting.Get());
}

}  // namespace Vorlicket
