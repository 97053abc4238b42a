#pragma once
// Renders level templates small, through the real renderer, for contact sheets and previews.
#include <cairo.h>

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/LevelDef.h"

namespace leveltool {

struct Cell {
    const Vorlicket::LevelDef* level;
    bool finished;      // the solved picture instead of the unfinished one
    std::string label;  // drawn in the cell's corner
};

// Lays the cells out `columns` wide, each `cellPixels` square, and writes one PNG.
engine::Result<void> WriteSheet(const std::vector<Cell>& cells, int columns, int cellPixels,
                                const std::string& file);

}  // namespace leveltool
