/*
 * Counts presses on tagged colliders, opens or closes a tester panel by that count, and jumps to a
 * typed level. Update finds the collider under a press and changes the counters; the release then
 * lets checkHack act on them. CheckHackLock does the jump: it validates everything first, then
 * updates the HUD, the level manager and the stored progress, and finally clears whatever covers
 * the level.
 */
#include "shell/Hack.h"

#include "engine/core/Numbers.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "game/LevelCatalogue.h"
#include "game/SingleInstance.h"
#include "shell/CheckInternet.h"
#include "shell/GameUIMgr.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"
#include "shell/SettingUI.h"
#include "shell/SoundMng.h"

namespace Vorlicket {

namespace {

// Accepts an empty reference, so a scene that leaves out one of these objects needs no special
// case.
void Show(engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// The jumped-to level as if just reached: the level grid and the settings closed, the HUD shown
// and drawing on, whatever was open when the tester jumped (the end-of-levels popup switches
// drawing off).
void ShowJumpedLevel(MainUI& hud) {
    for (auto* covering :
         {hud.Levelselection.Get(), SettingUI::Ins ? &SettingUI::Ins->object() : nullptr})
        if (covering) covering->SetActive(false);
    hud.Show(true);
    for (auto* drawing : {hud.DrawLine.Get(), hud.LineTemplate.Get()})
        if (drawing) drawing->SetActive(true);
}
}  // namespace

void Hack::Awake() {
    // The instance that registers first is kept across scene loads, and with it the tap count.
    if (RegisterFirst(instance, *this)) engine().DontDestroyOnLoad(&object());
}

void Hack::Start() {
    Show(hack, false);
    Show(repoter, false);
}

void Hack::Update() {
    const engine::Input& in = engine().input();
    if (in.GetPointerDown()) {
        engine::Camera* camera = engine::Camera::Main(engine());
        // The query sees just the colliders in layer, so level pieces under the finger cannot hide
        // a tap target.
        engine::Collider* hit = camera
                                    ? engine().physics().OverlapPoint(
                                          camera->ScreenToWorld(in.pointerPosition()).xy(), layer)
                                    : nullptr;
        if (!hit) return;  // a press on nothing: no count, and no release check this frame
        const std::string& tag = hit->object().tag;
        if (tag == "Hack") {
            ishack = true;
            index_hack += 1;
        }
        // With first = 5, a count of 5, 6 or 7 arms the panel. This press does not raise the count
        // itself.
        if (tag == "TurnHack" && tapCode.Opens(index_hack)) isTurnHack = true;
    }
    if (in.GetPointerUp()) checkHack();
}

void Hack::checkHack() {
    if (ishack && tapCode.Opens(index_hack)) {
        // Inside the window but not armed, a release changes nothing. Opening uses up the arming,
        // so later releases in the window do not open the panel again.
        if (isTurnHack) {
            Show(hack, true);
            isTurnHack = false;
        }
    } else if (index_hack >= tapCode.Reset()) {
        // With first = 5 this is reached at the eighth counted tap. The count must go back to 0
        // here, or the window could not be entered again.
        ishack = false;
        index_hack = 0;
        Show(hack, false);
        Show(repoter, false);
        isTurnHack = true;
    }
}

void Hack::Checkrepoter() {
    Show(repoter, true);
}

void Hack::CheckHackLock() {
    if (!inputtext) return;
    // Empty text, text that is no number and numbers out of range all fail here, before anything
    // has changed.
    engine::Result<int> typed = engine::NumberFromText(inputtext->text, 1, kLastMappedLevel);
    if (!typed) return;
    const int n = *typed;
    MainUI* hud = MainUI::Ins.Get();
    GameMgr* mgr = GameMgr::Instance();
    auto* data = GameData::GameData::Ins.Get();
    // All three are needed below, so they are tested together before the first change; a jump is
    // never left half done.
    if (!hud || !mgr || !data) return;  // not in the play scene
    Show(HandHint, false);
    // A celebration from the level just solved would otherwise go on over the new one.
    if (auto* ui = GameCtr::GameUIManager::GameUIMgr::Ins.Get()) ui->DestroyPar();
    if (auto* win = GameCtr::SoundManager::Sound_Win::SoundWin.Get()) {
        win->MuteSoundWinTrue();
        win->randomClipClap();
    }
    engine::log::Info("level : {}", n);
    hud->UpdateMaUI("LEVEL " + std::to_string(n));
    mgr->GenerateObject(n);
    mgr->_level = n;
    hud->ShowFreshLevel();
    data->StoreLevelToOpen(n);
    data->checkLockLevel();
    // The popup is closed before ShowJumpedLevel, which has the last word on drawing and switches
    // it on.
    Popup::SetOpen(hud->Poppup.Get(), false);
    ShowJumpedLevel(*hud);
    // Last, because offline it starts a new test, which can bring the panel back and take drawing
    // away again after the jump.
    CheckInternet::CloseNow();
}

}  // namespace Vorlicket
