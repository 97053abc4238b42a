#pragma once
// The handlers behind the HUD's and the level-selection panel's controls, and the celebration
// effect.
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::GameUIManager {

class GameUIMgr : public engine::Behaviour<GameUIMgr> {
public:
    static inline engine::Ref<GameUIMgr> Ins;
    bool isMoveWintar = false;                // false: returning from the popup hides the win star
    engine::Ref<engine::Object> particle;     // template of the celebration effect
    engine::Ref<engine::Object> particlePos;  // the effect spawns at its world position
    engine::Ref<engine::Object> par;          // the live effect spawned last
    engine::Ref<engine::Image> imgMoregameSetting;  // shows a promoted app's icon

    // Spawns the celebration effect after a solve; it destroys itself 5 s later.
    void Checkparticle();
    // Removes the celebration effect at once; nothing when there is none.
    void DestroyPar();
    // The next-level button.
    void Btn_NextLV();
    // The hint button: the point hint at once on levels 1 to 5, through a rewarded ad above.
    void Hints();
    // The rewarded ad was watched to the end: show the point hint.
    void CallbackRewardSuccess();
    // The end-of-levels popup's return button.
    void PopupreturnLvSelection();
    // The settings button in play, and the settings panel's back button.
    void _OnclickSetting();
    void backSetting();
    // The HUD's level-selection button.
    void Btn_LVSelection();
    // A level cell, with its level number.
    void Btn_LevelSlt(int index);
    // The level-selection panel's back button.
    void Btn_BackLevelSlt();
    // The level-selection panel's settings button (the second form plays no click).
    void nextSetting();
    void Btn_nextsetting();
    // The HUD's more-games button, and filling its icon (on the first frame).
    void _OnClickMoregames();
    void OnRandomMoregames();

private:
    void Click();
    void HidePen();

protected:
    void Awake() override { RegisterFirst(Ins, *this); }
    // Shows the current level number on the level label and fills the more-games icon.
    void Start() override;
};

}  // namespace Vorlicket::GameCtr::GameUIManager
