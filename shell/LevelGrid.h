#pragma once
// The level-selection panel's look: its title, back and settings buttons and the scrolling grid
// of level cells, each cell wired to play its own level.
#include "engine/core/Engine.h"

namespace Vorlicket {

class LevelSelectionUI;
namespace GameData {
class GameData;
}

// The panel's title, its back ("BtnBackLevelSelection") and settings ("BtnSettingLevelSelection")
// buttons, whose wiring is the caller's, and an empty scroll view ("LevelGrid") for the cells.
struct LevelSelectionButtons {
    engine::Object* back;
    engine::Object* setting;
};
LevelSelectionButtons BuildLevelSelection(engine::Engine& e, LevelSelectionUI& panel);

// Makes the grid's `cells` cells (the last one the "Coming Soon" placeholder) into the panel's
// scroll view, each wired to play its level, adds them to `data.levels` and numbers them. Does
// nothing once the grid has cells: it is called when the panel first opens, so a session that
// never opens it does not pay for thousands of objects.
void FillLevelGrid(engine::Engine& e, LevelSelectionUI& panel, GameData::GameData& data, int cells);

// Scrolls the grid so the cell of `level` is in view (its row near the top) and rings its tile.
void ShowCellOf(LevelSelectionUI& panel, int level);

}  // namespace Vorlicket
