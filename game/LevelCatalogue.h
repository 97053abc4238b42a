#pragma once
// The level catalogue: ordered template-id lists that map 1400 level numbers onto far fewer
// level templates, the lookup of a level's template id, and the authoring operations that
// build the lists.
#include <optional>
#include <string>
#include <vector>

namespace Vorlicket {

struct LevelCatalogue {
    std::vector<int> indexRandom;         // first band (levels 1-350), group selector 0 and others
    std::vector<int> lstRdType1;          // second band (351-700) and fourth band (1051-1400)
    std::vector<int> lstRdType2;          // third band (701-1050)
    std::vector<int> listSLevelTeam;      // source of listSquuidGame (authoring only)
    std::vector<int> listSquuidGame;      // first band, group selector 1
    std::vector<int> listSuperLevelTeam;  // source of listSuperHero (authoring only)
    std::vector<int> listSuperHero;       // first band, group selector 2
    std::vector<int> listCuteLevelTeam;   // source of listCute (authoring only)
    std::vector<int> listCute;            // first band, group selector 3
};

inline constexpr int kBandSize = 350;
inline constexpr int kLastMappedLevel = 1400;
inline constexpr int kFallbackTemplate = 1;  // shown for every level above 1400

struct TemplateLookup {
    std::optional<int> templateId;
    std::string error;  // why there is none (out of range)
};

// The template id shown at `level` with the level-group selector `group`.
TemplateLookup TemplateIdForLevel(const LevelCatalogue& lists, int level, int group);

// "Level/level" + id: where a template is found.
std::string TemplatePath(int templateId);

// In-place Fisher-Yates from the end; `randomRange(min, maxExclusive)` draws the indices.
// Lists of 0 or 1 entries draw nothing.
struct ListExtenstion {
    template <class List, class Random>
    static void Shuffle(List& list, Random&& randomRange) {
        auto n = static_cast<int>(list.size());
        while (n > 1) {
            int k = randomRange(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
};

// Authoring operations: they edit the lists in place. Each returns "" or an error text
// (a target list shorter than a position it must write).
namespace authoring {
void GenData(std::vector<int>& indexRandom);
void GenDataNew(const std::vector<int>& indexRandom, std::vector<int>& lstRdType1);
void GenDataNew2(const std::vector<int>& indexRandom, std::vector<int>& lstRdType2);
void SetToPositions(
    std::vector<int>& list);  // GenDataTeamLevel, GenDataSuperTeam, GenDataCuteLevel
std::string GenDataSquidGame(const std::vector<int>& source, std::vector<int>& target);
std::string GenDataSuperHero(const std::vector<int>& source, std::vector<int>& target);
std::string GenDataCute(const std::vector<int>& source, std::vector<int>& target);
}  // namespace authoring

}  // namespace Vorlicket
