#pragma once
// Turns figures and the difficulty table into level templates.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/LevelDef.h"
#include "tools/leveltool/Figure.h"

namespace leveltool {

struct Band {
    int fromId = 1;
    int targets = 5;     // target points along the part (fewer on short parts)
    float required = 1;  // share of the targets a solving stroke must hit
    float hitRadius = 0.4f;
    float vertexFactor = 2;  // vertex limit over the vertices of the part drawn slowly
    int extraCrossings = 3;  // crossing allowance beyond what drawing the part itself makes
    int noDrawZones = 0;
};

struct Difficulty {
    std::uint32_t seed = 1;
    std::vector<Band> bands;
    const Band& ForId(int id) const;
};

engine::Result<Difficulty> LoadDifficulty(const std::string& file);

struct Pick {
    const FigureDef* figure;
    size_t part;
    float score;  // how hard, with the seeded noise that mixes parts of similar difficulty
};

// Every (figure, part) pair, easiest first, with a little seeded noise that mixes parts of
// similar difficulty; deterministic for the seed.
std::vector<Pick> RankPicks(const std::vector<FigureDef>& figures, std::uint32_t seed);

// The level template for one pick. `unfair`, when given, is set to what a wrong stroke could
// still solve it with ("" when none can).
Vorlicket::LevelDef MakeLevel(const FigureDef& figure, size_t part, int id, const Band& band,
                              std::string* unfair = nullptr);

// The template file's JSON text.
std::string LevelJson(const Vorlicket::LevelDef& def);

// The authoring rules a figure's parts break, one line each (empty when none).
std::vector<std::string> PartProblems(const FigureDef& figure);

// How hard a part is to draw: longer and more winding is harder.
float PartScore(const PartDef& part);
// The same measure for a line given point by point (0.05 units apart, as a part's line is).
float LineScore(const std::vector<engine::Vec2>& line);

}  // namespace leveltool
