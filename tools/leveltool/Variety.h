#pragma once
// Variety in the order a player meets the figures: no figure twice within ten consecutive
// levels, twenty different figures in the first twenty levels, in every list that serves levels
// and across the joins between the level bands.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/LevelCatalogue.h"

namespace leveltool {

inline constexpr int kVarietyWindow = 10;  // consecutive levels that show different figures
inline constexpr int kFirstDistinct = 20;  // the first levels, all different figures
inline constexpr int kGroups = 4;          // level-group selectors of the first band

// The figure a template shows ("" for an id without a template).
using FigureOfId = std::function<std::string(int id)>;

// The first band's lists (indexRandom and the three group lists), each `length` entries long,
// as the authoring operations build them; they depend on ids only.
Vorlicket::LevelCatalogue FirstBandLists(int length);

// For each template id, the smaller ids whose figure it must not share, because some first-band
// list shows the two within ten levels of each other (or both among the first twenty), or
// because the ids themselves are that close.
std::map<int, std::set<int>> IdsThatMustDiffer(const Vorlicket::LevelCatalogue& firstBand);

// Reorders `list` (lstRdType1 or lstRdType2, already shuffled) so that each of its first
// kBandSize entries differs in figure from every level within the window around the levels it
// serves, as far as those are already settled in `lists` (0 entries are not yet settled).
void SpreadFigures(std::vector<int>& list, const Vorlicket::LevelCatalogue& lists,
                   const FigureOfId& figureOf);

// Every break of the variety rules over levels 1 to 1400 in each level group, one line each.
std::vector<std::string> VarietyProblems(const Vorlicket::LevelCatalogue& lists,
                                         const FigureOfId& figureOf);

// The first templates are the easiest: each of the first kFirstDistinct ids scores within the
// easiest quarter of all `scores` (id, how hard its part is), in id order.
std::vector<std::string> EasiestFirstProblems(const std::vector<std::pair<int, float>>& scores);

}  // namespace leveltool
