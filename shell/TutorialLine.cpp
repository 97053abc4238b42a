/*
 * Decides on every update whether the instruction shows, from the level on screen and the drawer's
 * solved flag.
 */
#include "shell/TutorialLine.h"

#include "game/DrawLineCtr.h"
#include "game/GameMgr.h"

namespace Vorlicket {

void TutorialLine::Update() {
    engine::Text* text = line.Get();
    if (!text) return;
    GameMgr* mgr = GameMgr::Instance();
    auto* drawer = GameCtr::DrawLineController::DrawLineCtr::Instance();
    // Without a game manager the level is 0, which hides the line.
    int level = mgr ? mgr->levelOnScreen : 0;
    bool shown = level >= 1 && level <= lastLevel && drawer && !drawer->_levelComplete;
    if (text->enabled() != shown) text->SetEnabled(shown);
}

}  // namespace Vorlicket
