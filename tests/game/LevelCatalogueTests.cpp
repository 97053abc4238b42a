/*
 * Checks how a level number and a group select a template id, how a list is shuffled, and how the
 * authoring helpers fill the id lists. The lookup tests run on made-up lists whose ids reveal
 * where they came from, and they cover band edges, unknown groups and numbers outside the range.
 * The shuffle gets a scripted random source, which makes its result exact. The authoring tests
 * feed the output of one helper into the next, so the source positions must be set before the
 * group lists are built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "game/LevelCatalogue.h"

using namespace Vorlicket;

namespace {
std::vector<int> Ids(int from, int count) {
    std::vector<int> v(static_cast<size_t>(count));
    std::iota(v.begin(), v.end(), from);
    return v;
}
// The lists start at different thousands, so an id tells both list and position: 2349 can only be
// the last of the 350 entries in lstRdType2.
LevelCatalogue Lists() {
    LevelCatalogue c;
    c.indexRandom = Ids(1, 350);
    c.lstRdType1 = Ids(1000, 350);
    c.lstRdType2 = Ids(2000, 350);
    c.listSquuidGame = Ids(3000, 350);
    c.listSuperHero = Ids(4000, 350);
    c.listCute = Ids(5000, 350);
    return c;
}
}  // namespace

// Levels 1 to 350 use the group's list, and group 7, which has none, falls back to indexRandom.
// The later bands ignore the group: 351 in group 2 gives 1000. Level 1400 is the last of the band
// that starts at 1051, so it takes entry 349 of lstRdType1, which is 1349. Higher numbers give
// template 1.
TEST(Catalogue, LevelNumberToTemplateId) {
    auto lists = Lists();
    struct Case {
        int level, group;
        std::optional<int> id;
    } cases[] = {
        {1, 0, 1},
        {350, 0, 350},
        {351, 0, 1000},
        {700, 0, 1349},
        {701, 0, 2000},
        {1050, 0, 2349},
        {1051, 0, 1000},
        {1400, 0, 1349},
        {1401, 0, 1},
        {99999, 3, 1},
        {0, 0, std::nullopt},
        {-5, 0, std::nullopt},
        {1, 1, 3000},
        {1, 2, 4000},
        {350, 3, 5349},
        {1, 7, 1},
        {351, 2, 1000},
        {std::numeric_limits<int>::max(), 0, 1},
        {std::numeric_limits<int>::min(), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto found = TemplateIdForLevel(lists, c.level, c.group);
        EXPECT_EQ(found.templateId, c.id) << "level " << c.level << " group " << c.group;
        EXPECT_EQ(found.error.empty(), c.id.has_value()) << found.error;
    }
    // The lowest number's position is worked out without wrapping round to the highest.
    EXPECT_NE(TemplateIdForLevel(lists, std::numeric_limits<int>::min(), 0)
                  .error.find("position -2147483649 is out of range"),
              std::string::npos);
    // Level 11 needs entry 10, the first one missing from a list of ten, and the error has to name
    // that list.
    lists.indexRandom.resize(10);
    auto shortList = TemplateIdForLevel(lists, 11, 0);
    EXPECT_FALSE(shortList.templateId);
    EXPECT_NE(shortList.error.find("indexRandom"), std::string::npos);
    EXPECT_EQ(TemplatePath(12), "Level/level12");
}

TEST(Catalogue, ShuffleSwapsFromTheEndWithTheDrawnIndices) {
    std::vector<std::pair<int, int>> asked;
    std::vector<int> script{2, 3, 0, 1};  // the indices the random source hands out, in order
    auto random = [&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        return script[asked.size() - 1];
    };
    std::vector<int> list{1, 2, 3, 4, 5};
    ListExtenstion::Shuffle(list, random);
    // Places 2 <-> 4, 3 <-> 3, 0 <-> 2, 1 <-> 1: a drawn index may be the place itself.
    EXPECT_EQ(list, (std::vector<int>{5, 2, 1, 4, 3}));
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 5}, {0, 4}, {0, 3}, {0, 2}}))
        << "upper bounds exclusive, one draw fewer than entries";

    asked.clear();
    std::vector<int> empty, one{5};
    ListExtenstion::Shuffle(empty, random);
    ListExtenstion::Shuffle(one, random);
    EXPECT_TRUE(asked.empty()) << "tiny lists draw nothing";
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST(Catalogue, AuthoringBuildsBandsAndGroupListsArePermutations) {
    std::vector<int> indexRandom(350), type1;
    authoring::GenData(indexRandom);
    EXPECT_EQ(indexRandom, Ids(1, 350));
    authoring::GenDataNew(indexRandom, type1);
    EXPECT_EQ(type1, Ids(4, 350));

    std::vector<int> source(350);
    authoring::SetToPositions(source);
    std::vector<int> squid, hero, cute;
    EXPECT_EQ(authoring::GenDataSquidGame(source, squid), "");
    EXPECT_EQ(authoring::GenDataSuperHero(source, hero), "");
    EXPECT_EQ(authoring::GenDataCute(source, cute), "");
    EXPECT_EQ(std::vector<int>(squid.begin() + 3, squid.begin() + 9),
              (std::vector<int>{209, 213, 216, 219, 223, 230}));
    EXPECT_EQ(std::vector<int>(hero.begin() + 3, hero.begin() + 7),
              (std::vector<int>{203, 231, 236, 240}));
    EXPECT_EQ(cute[15], 245) << "a later assignment overwrites an earlier one";
    EXPECT_EQ(cute[9], 10) << "position 9 is not touched";
    // Sorting must give back 1 to 350, which rules out both lost and repeated ids. The cute list
    // is checked only at single positions above.
    for (auto* list : {&squid, &hero}) {
        auto sorted = *list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Ids(1, 350)) << "each id shown exactly once";
    }

    // With 100 entries the helper must report a position past the end, whereas an empty source is
    // accepted and leaves the target empty.
    std::vector<int> shortSource(100), target;
    authoring::SetToPositions(shortSource);
    EXPECT_NE(authoring::GenDataCute(shortSource, target).find("beyond"), std::string::npos);
    std::vector<int> nothing, stillNothing;
    EXPECT_EQ(authoring::GenDataCute(nothing, stillNothing), "");
    EXPECT_TRUE(stillNothing.empty());
}
