#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "game/LevelCatalogue.h"

using namespace Vorlicket;

namespace {
std::vector<int> Ids(int from, int count) {
    std::vector<int> v(static_cast<size_t>(count));
    std::iota(v.begin(), v.end(), from);
    return v;
}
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

TEST(Catalogue, LevelNumberToTemplateId) {
    auto lists = Lists();
    struct Case {
        int level, group;
        std::optional<int> id;
    } cases[] = {
        {1, 0, 1},      {350, 0, 350},   {351, 0, 1000},       {700, 0, 1349},
        {701, 0, 2000}, {1050, 0, 2349}, {1051, 0, 1000},      {1400, 0, 1349},
        {1401, 0, 1},   {99999, 3, 1},   {0, 0, std::nullopt}, {-5, 0, std::nullopt},
        {1, 1, 3000},   {1, 2, 4000},    {350, 3, 5349},       {1, 7, 1},
        {351, 2, 1000},
    };
    for (const auto& c : cases) {
        auto found = TemplateIdForLevel(lists, c.level, c.group);
        EXPECT_EQ(found.templateId, c.id) << "level " << c.level << " group " << c.group;
        EXPECT_EQ(found.error.empty(), c.id.has_value()) << found.error;
    }
    lists.indexRandom.resize(10);
    auto shortList = TemplateIdForLevel(lists, 11, 0);
    EXPECT_FALSE(shortList.templateId);
    EXPECT_NE(shortList.error.find("indexRandom"), std::string::npos);
    EXPECT_EQ(TemplatePath(12), "Level/level12");
}

TEST(Catalogue, ShuffleIsAPermutationAndDrawsNothingForTinyLists) {
    int draws = 0;
    auto random = [&](int lo, int hi) {
        ++draws;
        return lo + (draws * 7919) % (hi - lo);
    };
    std::vector<int> empty, one{5};
    ListExtenstion::Shuffle(empty, random);
    ListExtenstion::Shuffle(one, random);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(one, std::vector<int>{5});

    auto list = Ids(1, 50);
    ListExtenstion::Shuffle(list, random);
    EXPECT_EQ(draws, 49);
    EXPECT_NE(list, Ids(1, 50));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, Ids(1, 50));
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
    for (auto* list : {&squid, &hero}) {
        auto sorted = *list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Ids(1, 350)) << "each id shown exactly once";
    }

    std::vector<int> shortSource(100), target;
    authoring::SetToPositions(shortSource);
    EXPECT_NE(authoring::GenDataCute(shortSource, target).find("beyond"), std::string::npos);
    std::vector<int> nothing, stillNothing;
    EXPECT_EQ(authoring::GenDataCute(nothing, stillNothing), "");
    EXPECT_TRUE(stillNothing.empty());
}
