/*
 * Plays the main screen's button clicks and passes its more-games requests to the cross-promotion
 * component, which may be absent. Start asks for the icons, and a later press opens the link that
 * the promotion holds at that moment.
 */
#include "shell/GameCtrMainScreen.h"

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "services/Rv_PushMoreGames.h"
#include "shell/SoundMng.h"

namespace Vorlicket {

using GameCtr::SoundManager::SoundMng;

void GameCtrMainScreen::Click() {
    SoundMng::PlayClick();
}

void GameCtrMainScreen::_OnClickMoregames() {
    Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get();
    // The link is optional and can still be unset when the button is pressed.
    if (!promo || !promo->urlMoregames) {
        engine::log::Info("More games: no app picked yet, nothing to open");
        return;
    }
    // The device service is tested first because an engine can run without one.
    if (engine().services.device) engine().device().OpenUrl(*promo->urlMoregames);
}

void GameCtrMainScreen::OnRandomMoregames() {
    Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get();
    if (!promo) return;
    promo->RandomIconMoregame(imgMoregames.Get());
    promo->RandomIconMoregame(imgMoregameSetting.Get());
}

}  // namespace Vorlicket
