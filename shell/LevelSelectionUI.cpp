/*
 * Turns a picked cell into a level in play, or leaves the panel with the current level unchanged.
 * A pick is checked against the HUD's limit, then loaded through the level manager and recorded in
 * the progress store. Both ways out show again the HUD and drawing objects that
 * MainUI::NextLvSelection hid.
 */
#include "shell/LevelSelectionUI.h"

#include "engine/log/Log.h"
#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "game/SingleInstance.h"
#include "shell/CheckInternet.h"
#include "shell/GameUIMgr.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"

namespace Vorlicket {

void LevelSelectionUI::Awake() {
    RegisterFirst(Ins, *this);
}

void LevelSelectionUI::LevelSlt(int index) {
    MainUI* hud = MainUI::Ins.Get();
    int last = hud ? hud->CheckMaxNextLv : 0;
    // With no HUD the limit is 0, so any level from 1 up ends here, before hud is used below. With
    // a limit of 1400, 1400 plays and 1401 opens the popup.
    if (index > last) {
        Popup::Say(Popup::kComingSoon);
        Popup::SetOpen(Poppup.Get(), true);
        return;
    }
    GameMgr* mgr = GameMgr::Instance();
    auto* data = GameData::GameData::Ins.Get();
    if (!mgr || !data) {
        engine::log::Error(
            "Level {} cannot be played without the level manager and the progress store", index);
        return;
    }
    if (auto* ui = GameCtr::GameUIManager::GameUIMgr::Ins.Get()) ui->isMoveWintar = false;
    mgr->GenerateObject(index);
    mgr->_level = index;
    Show(false);
    if (ManUI) ManUI->SetActive(true);
    hud->ShowFreshLevel();
    hud->UpdateMaUI("LEVEL " + std::to_string(index));
    if (DrawLine) DrawLine->SetActive(true);
    if (LineTemplate) LineTemplate->SetActive(true);
    data->StoreLevelToOpen(index);
    Popup::SetOpen(Poppup.Get(), false);
    CheckInternet::CloseNow();
}

void LevelSelectionUI::BackLevelSlt() {
    Show(false);
    for (auto* shown : {ManUI.Get(), DrawLine.Get(), LineTemplate.Get()})
        if (shown) shown->SetActive(true);
    nextsetting();
}

void LevelSelectionUI::nextsetting() {
    if (Popup* popup = Popup::ins.Get()) popup->Reset();
}

}  // namespace Vorlicket
