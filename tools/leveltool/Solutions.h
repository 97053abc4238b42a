#pragma once
// Which template a level number shows and the stroke that solves it.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Vorlicket {
struct LevelCatalogue;
class LevelTemplates;
}  // namespace Vorlicket

namespace leveltool {

struct LevelSolution {
    int templateId = 0;                // 0 when the level maps to none
    std::vector<engine::Vec2> stroke;  // the template's solution, as an ideal line
    std::string error;                 // why there is no stroke; "" when there is one
};

// Level `level` as the game maps it with the level-group selector at 0.
LevelSolution SolutionForLevel(const Vorlicket::LevelCatalogue& catalogue,
                               Vorlicket::LevelTemplates& templates, int level);

}  // namespace leveltool
