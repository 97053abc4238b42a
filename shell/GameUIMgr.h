#pragma once
// The handlers behind the HUD's controls. The celebration effect and the rest of the controls
// arrive with the HUD; until then Checkparticle and DestroyPar do nothing.
#include "engine/core/Engine.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameCtr::GameUIManager {

class GameUIMgr : public engine::Behaviour<GameUIMgr> {
public:
    static inline engine::Ref<GameUIMgr> Ins;
    bool isMoveWintar = false;  // false: returning from the popup hides the win star

    // Spawns the celebration effect after a solve.
    void Checkparticle() {}
    // Removes the celebration effect at once.
    void DestroyPar() {}
    // The next-level button.
    void Btn_NextLV();

protected:
    void Awake() override {
        RegisterFirst(Ins, *this);
    }
    // Shows the current level number on the level label.
    void Start() override;
};

}  // namespace Vorlicket::GameCtr::GameUIManager
