#include "shell/GameUIMgr.h"

#include "game/GameMgr.h"
#include "shell/MainUI.h"
#include "shell/SoundMng.h"

namespace Vorlicket::GameCtr::GameUIManager {

void GameUIMgr::Start() {
    GameMgr* mgr = GameMgr::Instance();
    if (MainUI* hud = MainUI::Ins.Get(); hud && mgr) hud->UpdateMaUI("LEVEL " + std::to_string(mgr->_level));
}

void GameUIMgr::Btn_NextLV() {
    if (MainUI* hud = MainUI::Ins.Get()) hud->NextLV();
    using namespace SoundManager;
    if (Button_Sound* click = Button_Sound::btn_sound.Get())
        click->PlaySoundbtn(SoundMng::Soundmng && SoundMng::Soundmng->isturnOff);
}

}  // namespace Vorlicket::GameCtr::GameUIManager
