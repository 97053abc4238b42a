// The checks that the end of a solve hands to the services layer, each in its own section.
#include "game/LineDetector.h"

#include "engine/core/Numbers.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "services/AdsConfig.h"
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
    if (engine::SaturatingAdd(levels->_level, -1) != facade->indexStartShowRate) return;
    rate->PresentPrompt();
    rate->isshowrate = true;
    rate->saveShowrate();
    hud->index_rate = 0;
}

// ---- the interstitial cadence ----

void LineDetector::CheckShowInterAds() {
    AdsConfig* cadence = AdsConfig::Instance();
    if (!cadence) return;
    Rv_Interface* facade = Rv_Interface::current.Get();
    if (cadence->IsAutoShowAds()) {
        // Timer mode: the due interstitial goes at this level, and only one however many levels
        // are solved meanwhile. Without a facade the chance is used up all the same.
        if (!cadence->IsShowing()) return;
        if (facade) facade->ShowInterAds("", 0);
        cadence->IsShowing(false);
        return;
    }
    GameData::GameData* data = GameData::GameData::Ins.Get();
    if (!data) return;
    // Counter mode counts on the best level solved, not the one just played, so a level
    // replayed counts too.
    int played = VariableSystem::MatchPlayNumber();
    const int best = data->SaveLlMax;
    engine::log::Info("===============CHECK ADS-> LEVEL MAX: {}", best);
    if (best < cadence->levelStartShowAds) return;
    played += 1;
    engine::log::Info("=================> Match played Number: {}", played);
    VariableSystem::MatchPlayNumber(played);
    if (played < cadence->indexShowAds) return;
    VariableSystem::MatchPlayNumber(0);
    if (facade) facade->ShowInterAds("inter_LevelSelection", data->SaveLlMax);
}

void LineDetector::ShowinterAds() {
    Rv_Interface* facade = Rv_Interface::current.Get();
    if (!facade) return;
    const int every = facade->indexShowAds;
    MainUI* hud = MainUI::Ins.Get();
    const int counted = hud ? hud->index_Ads : 0;
    if (every != 1 && !(counted >= 1 && counted >= every)) return;
    StartRoutine(ShowInterAds());
}

engine::Routine LineDetector::ShowInterAds() {
    co_await engine::Wait(0.2);
    GameData::GameData* data = GameData::GameData::Ins.Get();
    if (Rv_Interface* facade = Rv_Interface::current.Get())
        facade->ShowInterAds("inter_LevelSelection", data ? data->reachedlevel : 1);
    if (MainUI* hud = MainUI::Ins.Get()) hud->index_Ads = 0;
}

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
    const int solved = engine::SaturatingAdd(levels->_level, -1);  // _level is already the next one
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
