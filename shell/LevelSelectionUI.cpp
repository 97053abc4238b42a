#include "shell/LevelSelectionUI.h"

#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "game/SingleInstance.h"
#include "shell/GameUIMgr.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"

namespace Vorlicket {

void LevelSelectionUI::Awake() { RegisterFirst(Ins, *this); }

void LevelSelectionUI::LevelSlt(int index) {
    MainUI* hud = MainUI::Ins.Get();
    Popup* popup = Popup::ins.Get();
    int last = hud ? hud->CheckMaxNextLv : 0;
    if (index > last) {
        if (Poppup) Poppup->SetActive(true);
        if (popup) popup->isPopup = true;
        return;
    }
    GameMgr* mgr = GameMgr::Instance();
    auto* data = GameData::GameData::Ins.Get();
    if (!mgr || !data) {
        engine::log::Error("Level {} cannot be played without the level manager and the progress store", index);
        return;
    }
    if (auto* ui = GameCtr::GameUIManager::GameUIMgr::Ins.Get()) ui->isMoveWintar = false;
    mgr->GenerateObject(index);
    data->LevelLoad = index;
    mgr->_level = index;
    Show(false);
    if (ManUI) ManUI->SetActive(true);
    if (hud->WinStar) hud->WinStar->SetActive(false);
    if (hud->sugg) hud->sugg->SetActive(true);
    if (hud->NextLv) hud->NextLv->SetActive(false);
    hud->UpdateMaUI("LEVEL " + std::to_string(index));
    if (DrawLine) DrawLine->SetActive(true);
    auto* drawer = _DrawLineCtr.Get();
    if (drawer) drawer->LineCount = 0;
    if (LineTemplate) LineTemplate->SetActive(true);
    if (drawer) drawer->_levelComplete = false;
    engine().store().SetInt("curReachedlevel", data->LevelLoad);
    data->CheckLoadLevel();
    if (Poppup) Poppup->SetActive(false);
    if (popup) popup->isPopup = false;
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
