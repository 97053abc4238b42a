/*
 * Runs the play scene: it sets up the screens, puts a level's object under the level parent and
 * reacts when the level is solved. GenerateObject turns a level number into a template id through
 * the catalogue, fetches the template, swaps the new instance for the old one and prefetches the
 * level after it. Completion is shared through the line drawer's flag, which stops drawing and is
 * asked again before the next-level button appears.
 */
#include "game/GameMgr.h"

#include <algorithm>

#include "engine/core/Numbers.h"
#include "engine/device/Device.h"
#include "engine/input/Camera.h"
#include "engine/log/Log.h"
#include "engine/render/Canvas.h"
#include "game/DrawLineCtr.h"
#include "game/GameData.h"
#include "game/LevelTemplates.h"
#include "game/LineDetector.h"
#include "game/MoveWinStar.h"
#include "services/Rv_Interface.h"
#include "shell/LevelSelectionUI.h"
#include "shell/MainUI.h"

namespace Vorlicket {

void GameMgr::Awake() {
    _instance = this;
    if (MainUI* ui = _ManUI.Get(); ui && ui->WinStar) ui->WinStar->SetActive(false);
}

void GameMgr::Start() {
    if (MainUI* ui = _ManUI.Get()) {
        ui->Show(true);
        if (ui->NextLv) ui->NextLv->SetActive(false);
    }
    if (LevelSelectionUI* selection = _LvSelection.Get()) selection->Show(false);
    // Relies on GameData::Awake having read the stored level already; before that, curReachedlevel
    // is still its initial 1.
    if (auto* data = GameData::GameData::Ins.Get())
        GenerateObject(data->curReachedlevel);
    else
        engine::log::Error("The play scene has no progress store; no level is loaded");
}

void GameMgr::GenerateObject(int _index) {
    // These three fields change even when the load fails below. The level itself does not: every
    // check comes before Instantiate, so a failed load leaves the old object and levelOnScreen as
    // they were.
    istime = true;
    isPlaying = true;
    timeCheckLog += engine().time.deltaTime;

    Rv_Interface* facade = Rv_Interface::current.Get();
    if (!facade) {
        engine::log::Error("Level {} is not loaded: there is no service facade for the level group",
                           _index);
        return;
    }
    TemplateLookup lookup = TemplateIdForLevel(catalogue, _index, facade->indexLoadLevelGroup);
    if (!lookup.templateId) {
        engine::log::Error("Level {} is not loaded: {}", _index, lookup.error);
        return;
    }
    engine::Object* parent = LevelParent.Get();
    if (!parent) {
        engine::log::Error("Level {} is not loaded: there is no level parent", _index);
        return;
    }
    std::string error;
    const engine::Object* tmpl = templates ? templates->Get(*lookup.templateId, error) : nullptr;
    if (!tmpl) {
        engine::log::Error("Level {} is not loaded: {}", _index,
                           templates ? error : std::string("there is no template library"));
        return;
    }
    engine::Object* instance = engine().Instantiate(*tmpl);
    instance->SetParent(parent, true);
    instance->localScale = {1, 1, 1};

    engine::Object* previous = nullptr;
    // Either way oldObj ends up naming the object to remove. With level 4 in newObj and 5 loading,
    // 4 moves to oldObj, 5 takes newObj and 4 is destroyed. When newObj is empty, an object
    // already in oldObj is removed instead; when both are empty, nothing is.
    if (newObj) {
        previous = newObj.Get();
        oldObj = previous;
    } else {
        previous = oldObj.Get();
    }
    newObj = instance;
    levelOnScreen = _index;
    if (previous) engine().Destroy(oldObj.Get());

    // Read the next level's template ahead, so the next load need not wait on the disk, and
    // draw its picture ahead for the screen as it is now, so its first frame pastes it.
    if (TemplateLookup next = TemplateIdForLevel(catalogue, engine::SaturatingAdd(_index, 1),
                                                 facade->indexLoadLevelGroup);
        next.templateId)
        templates->Prefetch({*next.templateId}, ViewOfLevels(*instance));
}

// Call it once the shown level has its parent and scale, since both enter its world matrix.
// Without a camera the result is empty, and a screen size of 0 is raised to 1.
std::optional<PictureView> GameMgr::ViewOfLevels(const engine::Object& shown) const {
    engine::Camera* camera = engine::Camera::Main(engine());
    if (!camera) return std::nullopt;
    // Every level lands where the one just shown stands, and the frame is the screen's size.
    return PictureView{engine::WorldToPixels(*camera), shown.WorldMatrix(),
                       std::max(1, engine().screenWidth), std::max(1, engine().screenHeight)};
}

void GameMgr::OnShowComplete() {
    isPlaying = false;
    // Makes DrawLineCtr::Update return at once. GenerateObject does not touch this flag, so a
    // newly loaded level takes strokes only once the flag has been cleared.
    if (auto* drawer = _lineDrawer.Get()) drawer->SetComplete(true);
    if (MainUI* ui = _ManUI.Get()) {
        if (ui->WinStar) ui->WinStar->SetActive(true);
        if (ui->sugg) ui->sugg->SetActive(false);
    }
    if (MoveWinStar* star = MoveWinStar::instance.Get()) star->isSacleMark = true;
}

engine::Routine GameMgr::ShowBtnNextLevel() {
    co_await engine::Wait(1.5);
    // A level picked or loaded meanwhile is not solved: its next-level button stays hidden.
    auto* drawer = _lineDrawer.Get();
    // With no drawer there is no flag to ask, and the button is shown.
    if (drawer && !drawer->_levelComplete) co_return;
    if (MainUI* ui = _ManUI.Get(); ui && ui->NextLv) ui->NextLv->SetActive(true);
}

engine::Routine GameMgr::ShowInterAds() {
    co_await engine::Wait(1.0);
    // Looked up after the wait, so the checker is the one registered by then. Started together
    // with ShowBtnNextLevel, this comes first, as it waits 1.0 against 1.5.
    if (LineDetector* checker = LineDetector::Ins.Get()) checker->CheckShowInterAds();
}

void GameMgr::OnBtnNext() {
    StartRoutine(ShowBtnNextLevel());
}
void GameMgr::OnShowAds() {
    StartRoutine(ShowInterAds());
}

void GameMgr::OnClearLine() {
    if (auto* drawer = _lineDrawer.Get()) drawer->ClearLine();
}

void GameMgr::timeLog() {
    // Counts nothing until the first GenerateObject call sets istime. The total runs on from level
    // to level, because loading adds to it instead of resetting it.
    if (istime) timeCheckLog += engine().time.deltaTime;
}

void GameMgr::ShuffleList() {
    // The callback draws each random number from the engine's device, so the shuffle needs no
    // generator of its own.
    ListExtenstion::Shuffle(catalogue.lstRdType1, [this](int lo, int hi) {
        return engine().device().RandomRange(lo, hi);
    });
}

void GameMgr::ShuffleList2() {
    ListExtenstion::Shuffle(catalogue.lstRdType2, [this](int lo, int hi) {
        return engine().device().RandomRange(lo, hi);
    });
}

void GameMgr::GenDataSquidGame() {
    // An empty string means success. A failure is logged and goes no further, so the caller is not
    // told; the two methods below work the same way.
    if (auto err = authoring::GenDataSquidGame(catalogue.listSLevelTeam, catalogue.listSquuidGame);
        !err.empty())
        engine::log::Error("GenDataSquidGame: {}", err);
}

void GameMgr::GenDataSuperHero() {
    if (auto err =
            authoring::GenDataSuperHero(catalogue.listSuperLevelTeam, catalogue.listSuperHero);
        !err.empty())
        engine::log::Error("GenDataSuperHero: {}", err);
}

void GameMgr::GenDataCute() {
    if (auto err = authoring::GenDataCute(catalogue.listCuteLevelTeam, catalogue.listCute);
        !err.empty())
        engine::log::Error("GenDataCute: {}", err);
}

}  // namespace Vorlicket
