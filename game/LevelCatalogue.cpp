/*
 * Turns a level number and a group selector into a template id, and fills the lists that this
 * lookup reads. The lookup picks a list by band, works out a zero-based position in it and leaves
 * the catalogue unchanged. The authoring functions edit the caller's vectors in place, some
 * overwriting values and some appending, so running an appending one twice lengthens its list.
 * Positions that do not fit come back as error text.
 */
#include "game/LevelCatalogue.h"

#include <utility>

#include "engine/log/Log.h"

namespace Vorlicket {

namespace {
// A selector other than 1, 2 or 3 gets indexRandom, so an unknown group still has a list. The
// reference points into `lists` and must not outlive it.
const std::vector<int>& GroupList(const LevelCatalogue& lists, int group) {
    switch (group) {
        case 1:
            return lists.listSquuidGame;
        case 2:
            return lists.listSuperHero;
        case 3:
            return lists.listCute;
        default:
            return lists.indexRandom;
    }
}

// Appends the source to the target, then makes the (position, id) assignments in order.
std::string CopyThenAssign(const std::vector<int>& source, std::vector<int>& target,
                           const std::vector<std::pair<size_t, int>>& assignments) {
    // The positions below count from the start of the whole target, so they fall on the copied
    // entries only if the target was empty before.
    target.insert(target.end(), source.begin(), source.end());
    if (target.empty()) return "";
    for (auto [position, id] : assignments) {
        // Stops at the first position that does not fit; the copy and the assignments already made
        // stay in the target.
        if (position >= target.size())
            return "position " + std::to_string(position) + " is beyond the list's " +
                   std::to_string(target.size()) + " entries";
        target[position] = id;
    }
    return "";
}
}  // namespace

// Level 701 falls in the third band at position 701 - 701 = 0, the first entry of lstRdType2.
// Levels 351 and 1051 both read position 0 of lstRdType1 and so share a template. `group` matters
// in the first band only.
TemplateLookup TemplateIdForLevel(const LevelCatalogue& lists, int level, int group) {
    if (level > kLastMappedLevel) return {kFallbackTemplate, ""};
    const std::vector<int>* list = nullptr;
    long long position = 0;
    const char* name = "";
    if (level <= kBandSize) {
        list = &GroupList(lists, group);
        position = static_cast<long long>(level) - 1;
        name = group == 1   ? "listSquuidGame"
               : group == 2 ? "listSuperHero"
               : group == 3 ? "listCute"
                            : "indexRandom";
    } else if (level <= 2 * kBandSize) {
        list = &lists.lstRdType1;
        position = static_cast<long long>(level) - (kBandSize + 1);
        name = "lstRdType1";
    } else if (level <= 3 * kBandSize) {
        list = &lists.lstRdType2;
        position = static_cast<long long>(level) - (2 * kBandSize + 1);
        name = "lstRdType2";
    } else {
        list = &lists.lstRdType1;
        position = static_cast<long long>(level) - (3 * kBandSize + 1);
        name = "lstRdType1";
    }
    // Worked out in 64 bits, so the lowest level number has a position too; compared as unsigned,
    // so a negative position (level 0 or below) is out of range like one past the end.
    if (static_cast<unsigned long long>(position) >= list->size())
        return {std::nullopt, "level " + std::to_string(level) + ": position " +
                                  std::to_string(position) + " is out of range of " + name + " (" +
                                  std::to_string(list->size()) + " entries)"};
    return {(*list)[static_cast<size_t>(position)], ""};
}

std::string TemplatePath(int templateId) {
    return "Level/level" + std::to_string(templateId);
}

namespace authoring {

void GenData(std::vector<int>& indexRandom) {
    engine::log::Info("=============================== GanData============");
    SetToPositions(indexRandom);
}

// Just the length of the list counts: {7, 7, 7} becomes {1, 2, 3}, and an empty list stays empty.
void SetToPositions(std::vector<int>& list) {
    for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i) + 1;
}

// Uses the size of indexRandom, not its values: three entries there append 4, 5, 6. The two
// arguments must be different vectors, because the loop's bound is read anew on each pass.
void GenDataNew(const std::vector<int>& indexRandom, std::vector<int>& lstRdType1) {
    for (size_t i = 0; i < indexRandom.size(); ++i) lstRdType1.push_back(static_cast<int>(i) + 4);
}

void GenDataNew2(const std::vector<int>& indexRandom, std::vector<int>& lstRdType2) {
    GenDataNew(indexRandom, lstRdType2);
}

// Positions are zero-based and ids one-based, so on a source of 1, 2, 3 and so on, {3, 209} with
// {208, 4} swaps ids 4 and 209. The highest position written is 229, so the target needs at least
// 230 entries.
std::string GenDataSquidGame(const std::vector<int>& source, std::vector<int>& target) {
    // Each pair is written both ways, as in the other two groups, so the list stays a
    // permutation of its source.
    return CopyThenAssign(source, target,
                          {{3, 209},
                           {208, 4},
                           {4, 213},
                           {212, 5},
                           {5, 216},
                           {215, 6},
                           {6, 219},
                           {218, 7},
                           {7, 223},
                           {222, 8},
                           {8, 230},
                           {229, 9}});
}

// Needs at least 240 entries in the target, as 239 is the highest position written.
std::string GenDataSuperHero(const std::vector<int>& source, std::vector<int>& target) {
    return CopyThenAssign(
        source, target,
        {{3, 203}, {202, 4}, {4, 231}, {230, 5}, {5, 236}, {235, 6}, {6, 240}, {239, 7}});
}

// Needs at least 245 entries in the target, as 244 is the highest position written.
std::string GenDataCute(const std::vector<int>& source, std::vector<int>& target) {
    return CopyThenAssign(
        source, target,
        {{3, 16},   {15, 4},   {4, 84},   {83, 5},   {5, 93},   {92, 6},   {6, 105},  {104, 7},
         {7, 184},  {183, 8},  {8, 217},  {216, 9},  {10, 221}, {220, 11}, {11, 227}, {226, 12},
         {12, 234}, {233, 13}, {13, 238}, {237, 14}, {14, 244}, {243, 15}, {15, 245}, {244, 16}});
}

}  // namespace authoring

}  // namespace Vorlicket
