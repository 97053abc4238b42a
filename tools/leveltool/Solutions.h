#pragma once
// Which template a level number shows and the stroke that solves it.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace Vorlicket {
struct LevelCatalogue;
class LevelTemplates;
}  // namespace Vorlicket

namespace leveltool {

struct LevelSolution {
    int templateId = 0;                // the template the level shows
    std::vector<engine::Vec2> stroke;  // the template's solution, as an ideal line
};

// Level `level` as the game maps it with the level-group selector at 0; a failure says why it
// has no stroke (no template for the level, an unreadable template, one without a solution).
engine::Result<LevelSolution> SolutionForLevel(const Vorlicket::LevelCatalogue& catalogue,
                                               Vorlicket::LevelTemplates& templates, int level);

// The stroke as a headless script line: "stroke  X Y  X Y ...", with a newline.
std::string StrokeScriptLine(const std::vector<engine::Vec2>& stroke);

}  // namespace leveltool
