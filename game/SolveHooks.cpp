// The checks that the end of a solve hands to the services layer, each in its own section.
#include "game/LineDetector.h"

#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "game/GameMgr.h"
#include "services/PopupPush.h"
#include "services/Popuprate.h"
#include "services/Rv_Interface.h"
#include "services/Rv_PushMoreGames.h"
#include "services/VariableSystem.h"
#include "shell/MainUI.h"

namespace Vorlicket {

// ---- the rating prompt's schedule ----

void LineDetector::ShowRate() {
    Popuprate* rate = Popuprate::ins.Get();
    MainUI* hud = MainUI::Ins.Get();
    Rv_Interface* facade = Rv_Interface::current.Get();
    GameMgr* levels = GameMgr::Instance();
    if (!rate || !hud || !facade || !levels) return;
    if (rate->isshowrate) {
        hud->index_rate += 1;
        if (hud->index_rate < facade->indexShowRate) return;
        rate->PresentPrompt();
        hud->index_rate = 0;
        return;
    }
    // The first prompt comes only on solving exactly the configured level (_level is already
    // the next one).
    if (levels->_level - 1 != facade->indexStartShowRate) return;
    rate->PresentPrompt();
    rate->isshowrate = true;
    rate->saveShowrate();
    hud->index_rate = 0;
}

// ---- the interstitial cadence ----

void LineDetector::CheckShowInterAds() {}

void LineDetector::ShowinterAds() {}

// ---- the promotion popup's schedule ----

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The rating panel is up.
bool RatingShown() {
    Popuprate* rate = Popuprate::ins.Get();
    engine::Object* panel = rate ? rate->PopupRateStar.Get() : nullptr;
    return panel && panel->activeInHierarchy();
}

}  // namespace

void LineDetector::ShowPush() {
    Rv_PushMoreGames* promo = Rv_PushMoreGames::current.Get();
    Rv_Interface* facade = Rv_Interface::current.Get();
    GameMgr* levels = GameMgr::Instance();
    if (!promo || !facade || !levels) return;
    const bool followed = promo->CheckDownloadedGame();
    engine::log::Info("Rv_PushMoreGames.current.isPush :{} CheckDownloadedGame{}",
                      TrueFalse(promo->isPush), TrueFalse(followed));
    if (!promo->isPush || followed) return;
    engine::Store& store = engine().store();
    const bool firstTaken = store.GetInt("isShowFirstLevel", 0) == 1;
    const int solved = levels->_level - 1;  // _level is already the next one
    engine::log::Info("Level Current: {} | LevelFirst: {} | IsShowFirst: {}", solved,
                      facade->levelStartShowPush, TrueFalse(firstTaken));
    PopupPush* popup = levels->popupPush.Get();
    if (firstTaken) {
        const int count = VariableSystem::CountMatchShowPush() + 1;
        VariableSystem::CountMatchShowPush(count);
        if (RatingShown()) return;  // put off: the count goes on growing
        if (count < facade->indexShowPush) return;
        if (!popup) return;
        popup->_Init();
        VariableSystem::CountMatchShowPush(0);
    } else if (solved == facade->levelStartShowPush) {
        if (RatingShown()) Popuprate::ins->PopupRateStar->SetActive(false);
        if (!popup) return;
        popup->_Init();
        store.SetInt("isShowFirstLevel", 1);
    }
}

}  // namespace Vorlicket
