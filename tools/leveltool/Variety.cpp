/*
 * Works out which template ids would show the same figure too close together, and reorders or
 * checks lists accordingly. FirstBandLists builds lists from ids alone, IdsThatMustDiffer turns
 * them into pairs to keep apart, and SpreadFigures reorders a later band's list against what is
 * already placed. SpreadFigures and VarietyProblems both go from level to template through IdAt,
 * so they see the same mapping. EasiestFirstProblems stands apart and looks only at scores.
 */
#include "tools/leveltool/Variety.h"

#include <algorithm>

namespace leveltool {

namespace {

constexpr int kGroupSourceLength = Vorlicket::kBandSize;

// The levels that position `i` of `list` serves, when `list` is one of the later bands' lists.
std::vector<int> LevelsServedBy(const std::vector<int>& list, const Vorlicket::LevelCatalogue& c,
                                size_t i) {
    // Entries past the band serve no level. The list is recognised by its address, not its
    // contents, so the caller must pass the catalogue's own vector; a copy would get no levels and
    // so never clash.
    if (i >= size_t(Vorlicket::kBandSize)) return {};
    int at = int(i);
    if (&list == &c.lstRdType1)
        return {Vorlicket::kBandSize + 1 + at, 3 * Vorlicket::kBandSize + 1 + at};
    if (&list == &c.lstRdType2) return {2 * Vorlicket::kBandSize + 1 + at};
    return {};
}

// Gives 0 when the level has no template, the same value that marks an unsettled entry, so callers
// need only test for id > 0.
int IdAt(const Vorlicket::LevelCatalogue& c, int level, int group) {
    auto found = Vorlicket::TemplateIdForLevel(c, level, group);
    return found.templateId ? *found.templateId : 0;
}

}  // namespace

Vorlicket::LevelCatalogue FirstBandLists(int length) {
    Vorlicket::LevelCatalogue c;
    namespace a = Vorlicket::authoring;
    // A negative length gives an empty list instead of wrapping to a huge size.
    c.indexRandom.resize(size_t(std::max(length, 0)));
    a::GenData(c.indexRandom);
    for (auto* source : {&c.listSLevelTeam, &c.listSuperLevelTeam, &c.listCuteLevelTeam}) {
        source->resize(kGroupSourceLength);
        a::SetToPositions(*source);
    }
    // The sources are a band long, past every position the assignments write, so these cannot
    // fail.
    a::GenDataSquidGame(c.listSLevelTeam, c.listSquuidGame);
    a::GenDataSuperHero(c.listSuperLevelTeam, c.listSuperHero);
    a::GenDataCute(c.listCuteLevelTeam, c.listCute);
    return c;
}

std::map<int, std::set<int>> IdsThatMustDiffer(const Vorlicket::LevelCatalogue& firstBand) {
    std::map<int, std::set<int>> apart;
    // Files each pair under its larger id only, so (3, 7) and (7, 3) both become 3 under 7, and
    // the set absorbs repeats from several lists. Equal ids and ids of 0 or less impose nothing.
    auto pair = [&](int a, int b) {
        if (a != b && a > 0 && b > 0) apart[std::max(a, b)].insert(std::min(a, b));
    };
    for (const auto* list : {&firstBand.indexRandom, &firstBand.listSquuidGame,
                             &firstBand.listSuperHero, &firstBand.listCute}) {
        size_t served = std::min(list->size(), size_t(Vorlicket::kBandSize));
        // Positions count from 0: q = 25 is paired with p = 16 to 24, while q = 19 is paired with
        // every earlier position.
        for (size_t q = 0; q < served; ++q)
            for (size_t p = 0; p < q; ++p)
                if (q - p < size_t(kVarietyWindow) || q < size_t(kFirstDistinct))
                    pair((*list)[p], (*list)[q]);
    }
    return apart;
}

// Fills the list from front to back, taking for each position the first remaining id that does not
// clash, so the shuffled order survives where it can. `list` must be a member of `lists`, because
// the lookups have to see the entries placed so far.
void SpreadFigures(std::vector<int>& list, const Vorlicket::LevelCatalogue& lists,
                   const FigureOfId& figureOf) {
    std::vector<int> pool = list;
    // Zeros mark the positions as not yet settled; the ids themselves now live in `pool`.
    std::fill(list.begin(), list.end(), 0);
    // Judges the candidate already written to list[i]. It looks at every group because near the
    // first band's end the neighbouring levels can differ from group to group.
    auto clashes = [&](size_t i) {
        std::string figure = figureOf(list[i]);
        for (int level : LevelsServedBy(list, lists, i))
            for (int group = 0; group < kGroups; ++group)
                for (int d = 1; d < kVarietyWindow; ++d)
                    for (int other : {level - d, level + d}) {
                        if (other < 1 || other > Vorlicket::kLastMappedLevel) continue;
                        int id = IdAt(lists, other, group);
                        if (id > 0 && figureOf(id) == figure) return true;
                    }
        return false;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        // Stays 0 when every candidate clashes, so the front of the pool is used and the repeat is
        // accepted rather than leaving a gap.
        size_t chosen = 0;
        for (size_t k = 0; k < pool.size(); ++k) {
            list[i] = pool[k];
            if (!clashes(i)) {
                chosen = k;
                break;
            }
        }
        list[i] = pool[chosen];
        // Each id leaves the pool once used, so the result is a permutation of the original list,
        // duplicates included.
        pool.erase(pool.begin() + std::ptrdiff_t(chosen));
    }
}

std::vector<std::string> VarietyProblems(const Vorlicket::LevelCatalogue& lists,
                                         const FigureOfId& figureOf) {
    std::vector<std::string> problems;
    const int last = Vorlicket::kLastMappedLevel;
    for (int group = 0; group < kGroups; ++group) {
        std::vector<std::string> shown(size_t(last) + 1);
        for (int level = 1; level <= last; ++level) {
            int id = IdAt(lists, level, group);
            // An empty string marks a level without a template; it is skipped below and cannot
            // match a real figure.
            shown[size_t(level)] = id > 0 ? figureOf(id) : "";
        }
        for (int level = 1; level <= last; ++level) {
            // Past the first band every group sees the same levels: report those once.
            if (group > 0 && level > Vorlicket::kBandSize) break;
            const std::string& figure = shown[size_t(level)];
            if (figure.empty()) continue;
            int reach = level < kFirstDistinct ? kFirstDistinct : level + kVarietyWindow - 1;
            for (int other = level + 1; other <= std::min(reach, last); ++other)
                if (shown[size_t(other)] == figure) {
                    problems.push_back("variety: level group " + std::to_string(group) +
                                       ": levels " + std::to_string(level) + " and " +
                                       std::to_string(other) + " both show the " + figure);
                    break;
                }
        }
    }
    return problems;
}

std::vector<std::string> EasiestFirstProblems(const std::vector<std::pair<int, float>>& scores) {
    std::vector<std::string> problems;
    // Below 80 scores a quarter holds fewer than twenty templates, so the first twenty could not
    // all fit in it. This also keeps scores[i] in range.
    if (scores.size() < size_t(4 * kFirstDistinct)) return problems;
    std::vector<float> sorted;
    for (const auto& [id, score] : scores) sorted.push_back(score);
    std::sort(sorted.begin(), sorted.end());
    // With 100 scores this is the 26th smallest; a score equal to it still passes.
    const float quarter = sorted[sorted.size() / 4];
    for (size_t i = 0; i < size_t(kFirstDistinct); ++i)
        if (scores[i].second > quarter)
            problems.push_back("easiest first: template " + std::to_string(scores[i].first) +
                               " scores " + std::to_string(scores[i].second) +
                               ", outside the easiest quarter of the catalogue (up to " +
                               std::to_string(quarter) + ")");
    return problems;
}

}  // namespace leveltool
