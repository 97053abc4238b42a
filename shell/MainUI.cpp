/*
 * Moves the HUD between levels and out to the settings or level selection. The level number lives
 * in GameMgr, seeded from the progress store on waking, and NextLV loads whatever number it finds
 * there. Both exits go through LeaveLevel, which stops the celebration and the timer before the
 * HUD hides itself; the drawing objects hidden there stay hidden until another panel's code
 * activates them.
 */
#include "shell/MainUI.h"

#include "engine/core/Numbers.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "game/HandHints.h"
#include "game/LineDetector.h"
#include "game/MoveWinStar.h"
#include "game/SingleInstance.h"
#include "shell/CheckInternet.h"
#include "shell/GameUIMgr.h"
#include "shell/Popup.h"
#include "shell/SoundMng.h"

namespace Vorlicket {

void MainUI::Awake() {
    RegisterFirst(Ins, *this);
    GameMgr* mgr = GameMgr::Instance();
    auto* data = GameData::GameData::Ins.Get();
    if (mgr && data)
        mgr->_level = data->curReachedlevel;
    else
        engine::log::Error("The HUD woke before the level manager and the progress store");
}

void MainUI::NextLV() {
    using GameCtr::GameUIManager::GameUIMgr;
    GameMgr* mgr = GameMgr::Instance();
    auto* data = GameData::GameData::Ins.Get();
    if (!mgr || !data) {
        engine::log::Error(
            "The next level cannot be loaded without the level manager and the progress store");
        return;
    }
    GameUIMgr* ui = GameUIMgr::Ins.Get();
    // Ends the celebration ahead of the limit check, so it also stops when the popup opens instead
    // of a level.
    if (ui) ui->DestroyPar();
    auto* winSound = GameCtr::SoundManager::Sound_Win::SoundWin.Get();
    if (winSound) winSound->MuteSoundWinTrue();
    int level = mgr->_level;
    // The number has already moved on after a solve: solving level 1400 with a limit of 1400
    // leaves 1401 here, which opens the popup, while 1400 itself still loads.
    if (level > CheckMaxNextLv) {
        if (ui) ui->isMoveWintar = false;
        if (DrawLine) DrawLine->SetActive(false);
        if (LineTemplate) LineTemplate->SetActive(false);
        Popup::Say(Popup::kAllSolved);  // only a solve of the last level brings NEXT this far
        Popup::SetOpen(Poppup.Get(), true);
        return;
    }
    if (winSound) winSound->randomClipClap();
    if (MoveWinStar* star = MoveWinStar::instance.Get(); star && star->RectPos && star->startPos)
        star->RectPos->localPosition = star->startPos->localPosition;
    engine::log::Info("level : {}", level);
    UpdateMaUI("LEVEL " + std::to_string(level));
    mgr->GenerateObject(level);
    ShowFreshLevel();
    // The stored number advances from LevelLoad, not from the level just generated. The saturating
    // add keeps it at the largest int instead of overflowing.
    data->StoreLevelToOpen(engine::SaturatingAdd(data->LevelLoad, 1));
    data->checkLockLevel();
    Popup::SetOpen(Poppup.Get(), false);
    CheckInternet::CloseNow();
}

// Does not activate DrawLine or LineTemplate, so a caller coming from a state where they are
// hidden must do that itself, as LevelSelectionUI::LevelSlt does.
void MainUI::ShowFreshLevel() {
    if (auto* drawer = _DrawLineCtr.Get()) {
        drawer->_levelComplete = false;
        drawer->LineCount = 0;
    }
    if (WinStar) WinStar->SetActive(false);
    if (sugg) sugg->SetActive(true);
    if (NextLv) NextLv->SetActive(false);
}

// What leaving the level for the settings or for level selection share: the celebration and
// the win sounds stopped, the timer stopped and zeroed, the stroke cleared, the drawing hidden.
void MainUI::LeaveLevel() {
    GameMgr* mgr = GameMgr::Instance();
    if (auto* ui = GameCtr::GameUIManager::GameUIMgr::Ins.Get()) {
        ui->isMoveWintar = true;
        ui->DestroyPar();
    }
    if (auto* win = GameCtr::SoundManager::Sound_Win::SoundWin.Get()) win->MuteSoundWinTrue();
    // The timer and stroke are skipped without a level manager, but the drawing objects below are
    // hidden all the same.
    if (mgr) {
        mgr->istime = false;
        mgr->timeCheckLog = 0;
        mgr->OnClearLine();
    }
    if (auto* drawer = _DrawLineCtr.Get()) drawer->LineCount = 0;
    if (WinStar) WinStar->SetActive(false);
    if (DrawLine) DrawLine->SetActive(false);
    if (LineTemplate) LineTemplate->SetActive(false);
}

void MainUI::nextsetting() {
    LeaveLevel();
    if (Popup* popup = Popup::ins.Get()) popup->Reset();
    object().SetActive(false);  // the HUD panel itself: this component lives on it
    CheckInternet::CloseNow();
}

void MainUI::NextLvSelection() {
    LeaveLevel();
    if (Levelselection) Levelselection->SetActive(true);
    if (Popup* popup = Popup::ins.Get()) popup->Reset();
    // The hand is an object of its own outside the HUD panel, so hiding the panel would leave it
    // on screen.
    if (HandHints* hand = HandHints::ins.Get()) hand->object().SetActive(false);
    object().SetActive(false);
    CheckInternet::CloseNow();
}

void MainUI::SuggestPoint() {
    LineDetector* checker = LineDetector::Ins.Get();
    if (!checker) return;
    // The flag is set before the call so that Suggest already sees it; with no detector registered
    // the hint button does nothing.
    checker->isSuggest = true;
    checker->Suggest();
}

}  // namespace Vorlicket
