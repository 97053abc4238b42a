#pragma once
// The level-selection panel's look: its title, back and settings buttons and the scrolling grid
// of level cells, each cell wired to play its own level.
#include <vector>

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

// Makes the grid's cells ahead, a bounded slice each frame, into the hidden panel's scroll view,
// so the first opening only has to show them. Cells made here are not the grid's yet: they join
// `GameData.levels` (and are numbered) when the panel first opens, and opening it before they
// are all made makes the rest at once. It sits on an object that is always active, as a hidden
// panel's components take no steps, and stops stepping once every cell is made.
class LevelGridCells : public engine::Behaviour<LevelGridCells> {
public:
    static constexpr int kCellsPerFrame = 48;  // about 0.1 ms of a frame
    // Seconds on the level before the first cells are made.
    static constexpr double kStartAfterSeconds = 3;

    engine::Ref<LevelSelectionUI> panel;
    int cells = 0;  // how many the grid holds, the "Coming Soon" placeholder included

    // Makes up to `count` more cells; true once all of them are made (or there is nowhere to put
    // them).
    bool MakeMore(int count);
    // Every cell made so far, in order, handed over to the caller (the list is left empty).
    std::vector<engine::Ref<engine::Object>> TakeMade();

protected:
    void Update() override;

private:
    std::vector<engine::Ref<engine::Object>> made_;
};

// Makes the grid's `cells` cells (the last one the "Coming Soon" placeholder) into the panel's
// scroll view, each wired to play its level, adds them to `data.levels` and numbers them. Cells
// that `ahead` (optional, making the same grid) already made are used, the rest are made at once.
// Does nothing once the grid has cells: it is called when the panel first opens, so a session that
// never opens it does not pay for thousands of live objects.
void FillLevelGrid(engine::Engine& e, LevelSelectionUI& panel, GameData::GameData& data, int cells,
                   LevelGridCells* ahead = nullptr);

// Scrolls the grid so the cell of `level` is in view (its row near the top) and rings its tile.
void ShowCellOf(LevelSelectionUI& panel, int level);

}  // namespace Vorlicket
