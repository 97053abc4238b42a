// The checks that the end of a solve hands to the services layer, each in its own section.
#include "game/LineDetector.h"

#include "game/GameMgr.h"
#include "services/Popuprate.h"
#include "services/Rv_Interface.h"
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

void LineDetector::ShowPush() {}

}  // namespace Vorlicket
