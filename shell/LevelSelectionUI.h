#pragma once
// The level-selection panel of the play scene: picking a cell plays that level at once (any
// number up to the HUD's last playable level, whatever the player has reached) and returns to the
// HUD; a number past the last one opens the end-of-levels popup instead.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

namespace Vorlicket {

namespace GameCtr::DrawLineController {
class DrawLineCtr;
}

class LevelSelectionUI : public engine::Behaviour<LevelSelectionUI> {
public:
    static inline engine::Ref<LevelSelectionUI> Ins;

    engine::Ref<engine::Object> ManUI;         // the HUD panel
    engine::Ref<engine::Object> DrawLine;      // the stroke controller's object
    engine::Ref<engine::Object> LineTemplate;  // the template each stroke is copied from
    engine::Ref<engine::Object> Poppup;        // the end-of-levels popup
    engine::Ref<GameCtr::DrawLineController::DrawLineCtr> _DrawLineCtr;
    engine::Ref<engine::Text> Leveltext;    // optional
    engine::Ref<engine::Image> ringedTile;  // the grid's tile of the level on screen, when rung

    // Plays level `index`, or opens the popup when it is past the last playable level.
    void LevelSlt(int index);
    // Back to the HUD with the level that was on screen.
    void BackLevelSlt();
    // Closes the popup before the settings open.
    void nextsetting();
    void Show(bool isShow) { object().SetActive(isShow); }
    void UpdateLvSelection(const std::string& text) {
        if (Leveltext) Leveltext->text = text;
    }

protected:
    void Awake() override;
};

}  // namespace Vorlicket
