#pragma once
// The play scene's level manager: the current level number, the level catalogue and loading a
// level's template in place of the previous one, the play timer, the solved state and the
// next-level button's delay.
#include <memory>
#include <optional>

#include "engine/core/Engine.h"
#include "game/LevelCatalogue.h"

namespace Vorlicket {

namespace GameCtr::DrawLineController {
class DrawLineCtr;
}
class MainUI;
class LevelSelectionUI;
class LevelTemplates;
struct PictureView;
class PopupPush;

class GameMgr : public engine::Behaviour<GameMgr> {
public:
    static inline engine::Ref<GameMgr> _instance;
    static GameMgr* Instance() { return _instance.Get(); }

    engine::Ref<GameCtr::DrawLineController::DrawLineCtr> _lineDrawer;
    engine::Ref<MainUI> _ManUI;
    engine::Ref<LevelSelectionUI> _LvSelection;
    engine::Ref<PopupPush> popupPush;  // the level screen's promotion popup
    int _level = 1;
    // The level whose picture is on screen (0 before the first load). After a solve it stays
    // the solved level while `_level` already names the next.
    int levelOnScreen = 0;
    bool isPlaying = false;
    float timeCheckLog = 0;  // play timer, seconds
    bool istime = false;

    engine::Ref<engine::Object> LevelParent;
    engine::Ref<engine::Object> oldObj;
    engine::Ref<engine::Object> newObj;
    LevelCatalogue catalogue;  // the template-id lists by level band, as the scene supplies them
    std::shared_ptr<LevelTemplates> templates;  // where "Level/level<ID>" templates come from

    void GenerateObject(int _index);
    void OnShowComplete();
    void OnBtnNext();
    void OnShowAds();
    void OnClearLine();
    void timeLog();

    // Authoring operations that build the catalogue's lists.
    void GenData() { authoring::GenData(catalogue.indexRandom); }
    void GenDataNew() { authoring::GenDataNew(catalogue.indexRandom, catalogue.lstRdType1); }
    void ShuffleList();
    void GenDataNew2() { authoring::GenDataNew2(catalogue.indexRandom, catalogue.lstRdType2); }
    void ShuffleList2();
    void GenDataTeamLevel() { authoring::SetToPositions(catalogue.listSLevelTeam); }
    void GenDataSquidGame();
    void GenDataSuperTeam() { authoring::SetToPositions(catalogue.listSuperLevelTeam); }
    void GenDataSuperHero();
    void GenDataCuteLevel() { authoring::SetToPositions(catalogue.listCuteLevelTeam); }
    void GenDataCute();

protected:
    void Awake() override;
    void Start() override;
    void Update() override {
        if (istime) timeCheckLog += engine().time.deltaTime;
    }

private:
    // The frame levels are drawn into now, with `shown` the level just placed; none without a
    // camera.
    std::optional<PictureView> ViewOfLevels(const engine::Object& shown) const;
    engine::Routine ShowBtnNextLevel();
    engine::Routine ShowInterAds();
};

}  // namespace Vorlicket
