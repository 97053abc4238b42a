#pragma once
// The HUD panel of the play scene: the level label and the objects the level's life shows and
// hides (win star, hint button, next-level button), and the next-level and settings sequences.
#include "engine/core/Engine.h"
#include "engine/render/Text.h"

namespace Vorlicket {

namespace GameCtr::DrawLineController {
class DrawLineCtr;
}

class MainUI : public engine::Behaviour<MainUI> {
public:
    static inline engine::Ref<MainUI> Ins;

    engine::Ref<engine::Text> Leveltext;
    engine::Ref<engine::Object> sugg;
    engine::Ref<engine::Object> WinStar;
    engine::Ref<engine::Object> NextLv;
    engine::Ref<GameCtr::DrawLineController::DrawLineCtr> _DrawLineCtr;
    engine::Ref<engine::Object> Levelselection;
    engine::Ref<engine::Object> DrawLine;
    engine::Ref<engine::Object> LineTemplate;
    engine::Ref<engine::Object> Poppup;
    int CheckMaxNextLv = 1400;
    int index_rate = 0;
    int index_Ads = 0;

    void UpdateMaUI(const std::string& text) {
        if (Leveltext) Leveltext->text = text;
    }
    void Show(bool isShow) { object().SetActive(isShow); }
    // Turns the point hint on for the current level.
    void SuggestPoint();
    // Loads the level after the one solved, or opens the end-of-levels popup past the last one.
    void NextLV();
    // The HUD as a newly loaded level shows it: the stroke controller open again, the win star
    // and the next-level button hidden, the hint button shown.
    void ShowFreshLevel();
    // Leaves the level for the settings: timer stopped, stroke cleared, HUD and drawing hidden.
    void nextsetting();
    // Leaves the level for level selection: as for the settings, and the selection panel shown.
    void NextLvSelection();

protected:
    void Awake() override;

private:
    void LeaveLevel();
};

}  // namespace Vorlicket
