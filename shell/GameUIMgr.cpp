/*
 * Turns button presses in play and on the level-selection panel into calls on the HUD, the panels
 * and the drawing objects. The handlers hold almost no state: they look up the live instance of
 * each target and skip one that is absent, so a scene may leave some out. Most play the click and
 * several hide the pen before passing the press on. The celebration effect is the exception, with
 * par linking the method that spawns it to the one that removes it.
 */
#include "shell/GameUIMgr.h"

#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "game/HandHints.h"
#include "game/MoveWinStar.h"
#include "game/PenPos.h"
#include "net/LogManager.h"
#include "services/Rv_Interface.h"
#include "services/Rv_PushMoreGames.h"
#include "shell/CheckInternet.h"
#include "shell/LevelSelectionUI.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"
#include "shell/SoundMng.h"

namespace Vorlicket::GameCtr::GameUIManager {

using engine::Ref;

void GameUIMgr::Start() {
    CheckInternet::CheckNow();
    GameMgr* mgr = GameMgr::Instance();
    if (MainUI* hud = MainUI::Ins.Get(); hud && mgr)
        hud->UpdateMaUI("LEVEL " + std::to_string(mgr->_level));
    OnRandomMoregames();
}

void GameUIMgr::_OnClickMoregames() {
    if (Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get()) promo->OnClickMoreGame();
}

void GameUIMgr::OnRandomMoregames() {
    if (Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get())
        promo->RandomIconMoregame(imgMoregameSetting.Get());
}

void GameUIMgr::Checkparticle() {
    engine::Object* tmpl = particle.Get();
    if (!tmpl) return;
    // Without a position object the effect appears at the world origin.
    engine::Vec3 at = particlePos ? particlePos->position() : engine::Vec3{};
    engine::Object* effect = engine().Instantiate(*tmpl, at, 0);
    // par follows the newest effect alone. An older one still running is no longer reached by
    // DestroyPar and ends by its own 5-second timer.
    par = effect;
    engine().Destroy(effect, 5.0);
}

void GameUIMgr::DestroyPar() {
    // The timer may have removed the effect already; the reference then gives null and there is
    // nothing to destroy.
    if (engine::Object* effect = par.Get()) engine().DestroyImmediate(effect);
    par.Reset();
}

void GameUIMgr::Hints() {
    Click();
    GameMgr* mgr = GameMgr::Instance();
    if (!mgr) return;
    // Level 5 still gets its hint at once and hides the tutorial hand; level 6 is the first to go
    // through the ad.
    if (mgr->_level <= 5) {
        if (MainUI* hud = MainUI::Ins.Get()) hud->SuggestPoint();
        if (HandHints* hand = HandHints::ins.Get()) hand->object().SetActive(false);
        return;
    }
    auto* data = GameData::GameData::Ins.Get();
    // The saved level, not the one on screen, goes to the ad call and the log; 1 stands in when
    // there is no game data.
    int saved = data ? data->SaveLlMax : 1;
    if (Rv_Interface* facade = Rv_Interface::current.Get()) {
        // The ad can outlast this scene, so the callback holds a reference it can test rather than
        // a bare this.
        Ref<GameUIMgr> self(this);
        facade->ShowRewardAds(
            [self] {
                if (GameUIMgr* ui = self.Get()) ui->CallbackRewardSuccess();
            },
            "inter_notout", saved);
    }
    // Records the request, not the reward: it runs without waiting for the ad's callback, and also
    // when no ad service is present.
    TzNetWork::LogManager::LogAds(TzNetWork::AdsType::RewardedVideo, "rewardads_giftbox", saved);
}

void GameUIMgr::Click() {
    SoundManager::SoundMng::PlayClick();
}

// Hides the pen's sprite and clears its isMouse flag together, so a press on a control does not
// leave the pen showing. The pen object itself stays active.
void GameUIMgr::HidePen() {
    if (auto* pen = DrawLineController::PenPos::Ins.Get()) {
        if (pen->spriterenderer) pen->spriterenderer->SetEnabled(false);
        pen->isMouse = false;
    }
}

void GameUIMgr::_OnclickSetting() {
    Click();
    HidePen();
    if (MainUI* hud = MainUI::Ins.Get()) hud->nextsetting();
}

void GameUIMgr::backSetting() {
    Click();
    // Drawing needs both objects active, the controller and its line template, so both are
    // switched on here.
    if (auto* drawer = DrawLineController::DrawLineCtr::Instance()) {
        drawer->object().SetActive(true);
        if (drawer->lineTemplate) drawer->lineTemplate->SetActive(true);
    }
}

void GameUIMgr::Btn_LVSelection() {
    Click();
    HidePen();
    if (MainUI* hud = MainUI::Ins.Get()) hud->NextLvSelection();
}

void GameUIMgr::Btn_LevelSlt(int index) {
    Click();
    HidePen();
    if (LevelSelectionUI* panel = LevelSelectionUI::Ins.Get()) panel->LevelSlt(index);
}

void GameUIMgr::Btn_BackLevelSlt() {
    Click();
    HidePen();
    if (LevelSelectionUI* panel = LevelSelectionUI::Ins.Get()) panel->BackLevelSlt();
}

// Differs from the other handlers in order: the panel is told first and the click follows.
void GameUIMgr::nextSetting() {
    Btn_nextsetting();
    Click();
}

void GameUIMgr::Btn_nextsetting() {
    if (LevelSelectionUI* panel = LevelSelectionUI::Ins.Get()) panel->nextsetting();
}

void GameUIMgr::PopupreturnLvSelection() {
    Click();
    HidePen();
    if (Popup* popup = Popup::ins.Get()) popup->PopupreturnLvSelection();
    // Going back to the level list is another moment to test the network, so the offline panel can
    // appear here too.
    CheckInternet::CheckNow();
    if (!isMoveWintar)
        if (MoveWinStar* star = MoveWinStar::instance.Get()) star->object().SetActive(false);
}

void GameUIMgr::CallbackRewardSuccess() {
    if (MainUI* hud = MainUI::Ins.Get()) hud->SuggestPoint();
}

void GameUIMgr::Btn_NextLV() {
    if (MainUI* hud = MainUI::Ins.Get()) hud->NextLV();
    Click();
}

}  // namespace Vorlicket::GameCtr::GameUIManager
