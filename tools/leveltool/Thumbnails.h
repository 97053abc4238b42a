#pragma once
// Renders level templates small, through the real renderer, for contact sheets and previews.
#include <cairo.h>

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Surface.h"
#include "game/LevelDef.h"

namespace leveltool {

struct Cell {
    const Vorlicket::LevelDef* level;
    bool finished;      // the solved picture instead of the unfinished one
    std::string label;  // drawn in the cell's corner
};

// Draws the level's picture into `into`, square, with the camera centred at y `centreY` and
// `halfView` world units from the centre to each edge; `gapMarks` keeps the dots that mark
// where the missing line meets the picture (unfinished only).
struct LevelView {
    bool finished = false;
    bool gapMarks = true;
    float centreY = 0.3f;
    float halfView = 2.6f;
};
void DrawLevel(const Vorlicket::LevelDef& level, const LevelView& view, engine::Surface& into);

// Lays the cells out `columns` wide, each `cellPixels` square, and writes one PNG.
engine::Result<void> WriteSheet(const std::vector<Cell>& cells, int columns, int cellPixels,
                                const std::string& file);

}  // namespace leveltool
