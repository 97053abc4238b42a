/*
 * Judges a stroke by counting the target points it touches, and on a pass runs the whole
 * end-of-level sequence. Start hands the checker to the stroke controller, OnDetectLine counts
 * hits through IsRight, and RunSuccessSequence saves progress before it updates the scene, sound
 * and ads. total and the controller's LineCount are cleared after each completed judgement, so the
 * next stroke starts from zero.
 */
#include "game/LineDetector.h"

#include <cmath>

#include "engine/core/Numbers.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Image.h"
#include "engine/store/Store.h"
#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/GameMgr.h"
#include "game/HandHints.h"
#include "game/Layers.h"
#include "net/LogManager.h"
#include "shell/GameUIMgr.h"
#include "shell/LvlMainsceen.h"
#include "shell/SoundMng.h"

namespace Vorlicket {

using GameCtr::DrawLineController::DrawLineCtr;

// floor gives 2 for 2.5 and 3 for 3.5, both with fraction 0.5; 2 is even and stays, 3 is odd and
// becomes 4.
int RoundHalfToEven(float seconds) {
    float whole = std::floor(seconds);
    float fraction = seconds - whole;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0)) whole += 1;
    return static_cast<int>(whole);
}

void LineDetector::Awake() {
    Ins = this;
    if (ObjFinished) ObjFinished->SetActive(false);
}

void LineDetector::Start() {
    if (DrawLineCtr* drawer = DrawLineCtr::Instance())
        drawer->_lineDetector = this;
    else
        engine::log::Error("Level checker on '{}' found no stroke controller", object().name);
}

bool LineDetector::IsRight(engine::Vec2 position) const {
    return engine().physics().OverlapCircle(position, _Radius, Layers::kStrokeMask) != nullptr;
}

void LineDetector::OnDetectLine() {
    DrawLineCtr* drawer = DrawLineCtr::Instance();
    GameMgr* mgr = GameMgr::Instance();
    if (!drawer || !mgr) {
        engine::log::Error("The stroke cannot be judged: no {} is registered",
                           drawer ? "level manager" : "stroke controller");
        return;
    }
    // A reference whose object is gone adds nothing, and a point listed twice counts twice.
    for (const auto& point : Points)
        if (engine::Object* p = point.Get(); p && IsRight(p->position().xy())) total += 1;
    // With _Curtotal 3 and _linecount 40, three hits and 40 vertices pass, while 41 vertices fail
    // however many points are hit.
    if (total >= _Curtotal && drawer->LineCount <= _linecount) RunSuccessSequence();
    mgr->OnClearLine();
    total = 0;
    drawer->LineCount = 0;
}

void LineDetector::RunSuccessSequence() {
    using namespace GameCtr::SoundManager;
    using GameCtr::GameUIManager::GameUIMgr;
    // OnDetectLine has already returned if no manager is registered; a new caller must make the
    // same check.
    GameMgr& mgr = *GameMgr::Instance();
    GameData::GameData* data = GameData::GameData::Ins.Get();
    LvlMainsceen* mainScreen = LvlMainsceen::ins.Get();
    engine::Store& store = engine().store();
    // Copied first, because _level moves on to the next level below while the saves and log
    // messages still need the solved one.
    const int L = mgr._level;

    mgr.istime = false;
    mgr.timeLog();
    {
        // The solve's progress reaches the file in one transaction, committed before anything
        // reports the solve: a kill part-way through never leaves the best level and the
        // reached level out of step. Reads inside see each write at once.
        engine::Store::Batch oneSave(store);
        if (data) {
            // The stored best only rises: with a best of 12, solving level 5 again leaves 12 in
            // place.
            if (L > data->SaveLlMax) store.SetInt("SaveLlMax", L);
            data->LoadLevelMax();
        } else {
            engine::log::Error(
                "Level {} solved without a progress store; the best level is not saved", L);
        }
        if (mainScreen) {
            if (L > mainScreen->lvMaxMainSceen) store.SetInt("lvMaxMainSceen", L);
            mainScreen->LevelMaxMain();
        } else {
            engine::log::Warning("Level {} solved without the main screen's level keeper", L);
        }
        const int next = engine::SaturatingAdd(L, 1);
        mgr._level = next;
        if (data && next > data->reachedlevel) store.SetInt("reachedlevel", next);
    }
    // Must come before Suggest below, which copies this flag to the point images and so hides
    // them.
    isSuggest = false;
    if (engine::Object* part = object().GetChild(0)) part->SetActive(false);
    if (ObjFinished) ObjFinished->SetActive(true);
    if (engine::Object* unfinished = engine().FindWithTag("unfinished"))
        unfinished->SetActive(false);
    else
        engine::log::Warning("Level {} has no active object tagged \"unfinished\" to hide", L);
    if (GameUIMgr* ui = GameUIMgr::Ins.Get()) ui->Checkparticle();
    mgr.OnShowComplete();
    SoundMng* switches = SoundMng::Soundmng.Get();
    if (Sound_Win* win = Sound_Win::SoundWin.Get())
        win->PlaySoundWin(switches && switches->isturnOff);
    if (vibration* vib = vibration::INSvibration.Get())
        vib->vibra(switches && switches->isVibrateOff);
    if (data) data->checkLockLevel();
    Suggest();
    mgr.OnBtnNext();
    CheckHandHintsLine();
    // self is a parameter and not a capture: the coroutine frame keeps its parameters, while the
    // lambda's captures would be gone when it resumes after the wait.
    StartRoutine([](LineDetector* self) -> engine::Routine {
        co_await engine::Wait(0.5);
        self->ShowRate();
    }(this));
    mgr.OnShowAds();
    ShowPush();
    // Has to be read before timeCheckLog is zeroed below.
    timeLogLine = RoundHalfToEven(mgr.timeCheckLog);
    int levelLoaded = data ? data->LevelLoad : L;
    TzNetWork::LogManager::LogLevel(levelLoaded, TzNetWork::LevelDifficulty::Easy, timeLogLine,
                                    TzNetWork::PassLevelStatus::Pass, "storymode");
    mgr.timeCheckLog = 0;
    TzNetWork::LogManager::LogAds(TzNetWork::AdsType::Interstitial, "inter_endgame",
                                  data ? data->SaveLlMax : 1);
}

void LineDetector::Suggest() {
    for (const auto& point : Points) {
        engine::Object* p = point.Get();
        if (!p) continue;
        p->size = {20, 20};
        if (auto* image = p->GetComponent<engine::Image>()) image->SetEnabled(isSuggest);
    }
}

void LineDetector::CheckHandHintsLine() {
    GameMgr* mgr = GameMgr::Instance();
    // Compared with _level as it stands at the call, which in the success sequence comes after the
    // move past the solved level.
    if (mgr && mgr->_level <= 6)
        if (HandHints* hand = HandHints::ins.Get()) hand->object().SetActive(false);
}

}  // namespace Vorlicket
