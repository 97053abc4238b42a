#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "tools/leveltool/Fairness.h"
#include "tools/leveltool/Figure.h"
#include "tools/leveltool/Generate.h"
#include "tools/leveltool/Strokes.h"
#include "tools/leveltool/Variety.h"

using namespace leveltool;
using engine::Vec2;

TEST(Leveltool, FlattenWalksThePathInEqualSteps) {
    engine::VectorPath triangle, arc;
    triangle.MoveTo({0, 0}).LineTo({1, 0}).LineTo({1, 1}).Close();
    arc.MoveTo({1, 0}).CubicTo({1, 0.5523f}, {0.5523f, 1}, {0, 1});  // a quarter circle, radius 1
    auto line = Flatten(triangle, 0.05f);
    EXPECT_EQ(line.front(), (Vec2{0, 0}));
    EXPECT_NEAR(line.back().x, 0, 1e-4);
    EXPECT_NEAR(line.back().y, 0, 1e-4);
    for (size_t i = 1; i + 1 < line.size(); ++i)
        EXPECT_LE(engine::Distance(line[i - 1], line[i]), 0.0501f) << i;
    EXPECT_NEAR(PolylineLength(line), 2 + std::sqrt(2.0f), 0.01f);
    auto curve = Flatten(arc, 0.05f);
    EXPECT_NEAR(PolylineLength(curve), 3.14159f / 2, 0.005f);
    for (size_t i = 1; i + 1 < curve.size(); ++i)
        EXPECT_NEAR(engine::Distance(curve[i - 1], curve[i]), 0.05f, 0.001f) << i;
}

TEST(Leveltool, HandDrawnStrokesFollowTheLineAndRepeatForASeed) {
    std::vector<Vec2> line{{0, 0}, {2, 0}, {2, 2}};
    auto a = HandDrawn(line, 0.09f, 0.04f, 7);
    auto b = HandDrawn(line, 0.09f, 0.04f, 7);
    auto c = HandDrawn(line, 0.09f, 0.04f, 8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.front(), line.front());
    EXPECT_EQ(a.back(), line.back());
    EXPECT_GT(a.size(), 4.0f / 0.09f * 0.8f);
    for (Vec2 p : a) {
        float off = std::min(std::fabs(p.y), std::fabs(p.x - 2));  // distance to the nearer leg
        EXPECT_LE(off, 0.0401f);
    }
}

TEST(Leveltool, PartProblemsNameTheRuleBroken) {
    auto part = [](const char* name, const char* data) {
        PartDef p;
        p.name = name;
        EXPECT_EQ(Vorlicket::ParsePathData(data, p.look.path), "");
        p.line = Flatten(p.look.path, 0.05f);
        p.length = PolylineLength(p.line);
        return p;
    };
    FigureDef f;
    f.name = "probe";
    f.parts = {part("good", "M -1 0 C -1 1 1 1 1 0"), part("straight", "M -2 -1.5 L 0 -1.5"),
               part("short", "M 1.5 -1.5 L 1.8 -1.4"),
               part("outside", "M 0 2.5 C 0.5 3 1 3 1.5 2.5"),
               part("twin", "M -1 0.05 C -1 1.05 1 1.05 1 0.05")};
    auto problems = PartProblems(f);
    auto has = [&](const std::string& text) {
        return std::any_of(problems.begin(), problems.end(),
                           [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("'straight': is nearly straight"));
    EXPECT_TRUE(has("'short': is "));
    EXPECT_TRUE(has("'outside': leaves the drawing area"));
    EXPECT_TRUE(has("'twin': runs within 0.6 units of part 'good'"));
    EXPECT_FALSE(has("'good': is"));
}

TEST(Leveltool, ScribbleSpendsItsLengthAcrossTheBox) {
    engine::Rect box{-2, -1, 4, 2};
    auto s = Scribble(box, 10);
    EXPECT_NEAR(PolylineLength(s), 10, 0.01f);
    for (Vec2 p : s) EXPECT_TRUE(box.Contains(p));
}

namespace {

Vorlicket::ShapeDef Shape(const char* data, std::optional<engine::Color> fill, int order = 0) {
    Vorlicket::ShapeDef s;
    EXPECT_EQ(Vorlicket::ParsePathData(data, s.path), "");
    s.fill = fill;
    s.stroke = engine::Color::Rgb(0x2b3a55);
    s.width = 0.09f;
    s.order = order;
    return s;
}

// A level whose picture is a square outline with a dot in it, and whose missing part is `part`.
Vorlicket::LevelDef Probe(const char* part, std::optional<engine::Color> fill = {}, int order = 1) {
    Vorlicket::LevelDef def;
    def.name = "Probe without its part";
    def.unfinished = {Shape("M -1 -1 L 1 -1 L 1 1 L -1 1 Z", engine::Color::Rgb(0xf4d8a8)),
                      Shape("M 0.3 0.2 L 0.5 0.2 L 0.5 0.4 L 0.3 0.4 Z", {}, 0)};
    def.missing = {Shape(part, fill, order)};
    def.solution = Flatten(def.missing[0].path, 0.1f);
    return def;
}

}  // namespace

TEST(Leveltool, ASolveThatCoversOutlinesHidesInkUnlessDrawnBehind) {
    // A filled lid over the square's top half covers the dot and the top edge.
    const char* lid = "M -1.2 0 L 1.2 0 L 1.2 1.3 L -1.2 1.3 Z";
    EXPECT_GT(ExaminePicture(Probe(lid, engine::Color::Rgb(0xd9534f))).hiddenInk, 0.05f);
    EXPECT_LE(ExaminePicture(Probe(lid, engine::Color::Rgb(0xd9534f), -1)).hiddenInk,
              kHiddenInkAllowed);
    // An unfilled line over the picture, and a fill that meets the square only along its own
    // outline, hide nothing.
    EXPECT_LE(ExaminePicture(Probe("M -0.8 -0.5 C -0.3 0 0.3 0 0.8 -0.5")).hiddenInk,
              kHiddenInkAllowed);
    EXPECT_LE(
        ExaminePicture(Probe("M -1 1 L 0 1.8 L 1 1 Z", engine::Color::Rgb(0xd9534f))).hiddenInk,
        kHiddenInkAllowed);
}

TEST(Leveltool, APartIsAttachedByItsEndsItsLengthOrItsPlaceInsideTheFigure) {
    struct Case {
        const char* what;
        const char* part;
        bool attached;
    } cases[] = {
        {"a handle from edge to edge", "M 1 0.6 C 1.8 0.6 1.8 -0.6 1 -0.6", true},
        {"a smile inside the square", "M -0.6 -0.4 C -0.3 -0.7 0.3 -0.7 0.6 -0.4", true},
        {"a roof along the top edge", "M -1 1 L 0 1.8 L 1 1 Z", true},
        {"a sun in the sky", "M 1.8 2 C 1.8 2.3 2.2 2.3 2.2 2 C 2.2 1.7 1.8 1.7 1.8 2 Z", false},
        {"a seagull beside it", "M -2 1.8 C -1.8 2.1 -1.6 2.1 -1.5 1.8 C -1.4 2.1 -1.2 2.1 -1 1.8",
         false},
        {"a tail out of one corner", "M 1 -1 C 1.5 -1.3 2 -1.6 2.1 -0.6", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExaminePicture(Probe(c.part)).attachment.Attached(), c.attached) << c.what;
}

TEST(Leveltool, NearlyStraightPartsAreThoseAPlayerWouldDrawAsALine) {
    struct Case {
        std::vector<Vec2> line;
        bool straight;
    } cases[] = {
        {{{0, 0}, {1, 0.2f}, {2, 0}}, true},                             // a gentle bow
        {{{0, 0}, {0.5f, 0.25f}, {1, 0}, {1.5f, 0.25f}, {2, 0}}, true},  // a shallow "M"
        {{{0, 0}, {0.25f, 0.33f}, {0.48f, 0.2f}, {0.7f, 0.33f}, {0.95f, 0}}, true},  // a seagull
        {{{0, 0}, {1, 0.8f}, {2, 0}}, false},                                        // a roof
        {{{0, 0}, {0.2f, -0.45f}, {3.8f, -0.45f}, {4, 0}}, false},  // a hull: deep in units
        {{{0, 0}, {0.3f, 0.05f}}, false},                           // too short to guess as a line
        {{{0, 0}, {1, 1}, {0, 0}}, false},                          // a closed loop
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(NearlyStraight(cases[i].line), cases[i].straight) << i;
}

TEST(Leveltool, AWobblySolutionSwingsEitherSideAndRunsHalfAsLongAgain) {
    std::vector<Vec2> line{{0, 0}, {3, 0}};
    auto w = Wobbly(line);
    EXPECT_EQ(w.front(), line.front());
    EXPECT_EQ(w.back(), line.back());
    float most = 0;
    for (size_t i = 1; i + 1 < w.size(); ++i) {
        EXPECT_NEAR(std::fabs(w[i].y), kWobbleAmplitude, 1e-4f) << i;
        EXPECT_LT(w[i].y * w[i + 1].y, 0.001f) << i;  // alternate sides
        most = std::max(most, w[i].x - w[i - 1].x);
    }
    EXPECT_NEAR(most, kWobbleStep, 1e-3f);
    EXPECT_NEAR(PolylineLength(w) / 3, 1.5f, 0.1f);
}

TEST(Leveltool, VarietyKeepsFiguresApartInEveryListAndAcrossTheBands) {
    // Ten figures in turn: ids 1..10 are "f1".."f10", id 11 the figure of id 1 again, and so on.
    auto figureOf = [](int id) { return id > 0 ? "f" + std::to_string((id - 1) % 10 + 1) : ""; };
    Vorlicket::LevelCatalogue c = FirstBandLists(Vorlicket::kBandSize);
    // The group lists move templates far from their ids: levels 4 to 9 of group 1 open with
    // templates 209 to 230, which must then differ from templates 1 to 3.
    auto apart = IdsThatMustDiffer(c);
    EXPECT_TRUE(apart[209].count(1) && apart[209].count(3));
    EXPECT_TRUE(apart[20].count(1));  // the first twenty, all different
    EXPECT_FALSE(apart[40].count(20));

    // indexRandom's cycle of ten figures shows one twice within twenty levels.
    Vorlicket::authoring::GenDataNew(c.indexRandom, c.lstRdType1);
    Vorlicket::authoring::GenDataNew2(c.indexRandom, c.lstRdType2);
    auto problems = VarietyProblems(c, figureOf);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().find("levels 1 and 11 both show the f1"), std::string::npos)
        << problems.front();

    // Shuffled, the later bands show figures again within ten levels; spread, they do not,
    // within themselves or across the joins of the bands.
    auto figure25 = [](int id) { return id > 0 ? "g" + std::to_string(id % 25) : ""; };
    auto pastFirstBand = [](const std::vector<std::string>& found) {
        int n = 0;
        for (const auto& p : found) {
            int group = 0, a = 0, b = 0;
            EXPECT_EQ(
                std::sscanf(p.c_str(), "variety: level group %d: levels %d and %d", &group, &a, &b),
                3)
                << p;
            n += b > Vorlicket::kBandSize;
        }
        return n;
    };
    // As in the shipped catalogue, the later lists are longer than a band, so the last levels
    // of a band still have templates to choose from.
    c.indexRandom.resize(500);
    Vorlicket::authoring::SetToPositions(c.indexRandom);
    c.lstRdType1.clear(), c.lstRdType2.clear();
    Vorlicket::authoring::GenDataNew(c.indexRandom, c.lstRdType1);
    Vorlicket::authoring::GenDataNew2(c.indexRandom, c.lstRdType2);
    auto stride = [n = 0](int lo, int hi) mutable { return lo + (n += 7) % (hi - lo); };
    Vorlicket::ListExtenstion::Shuffle(c.lstRdType1, stride);
    Vorlicket::ListExtenstion::Shuffle(c.lstRdType2, stride);
    EXPECT_GT(pastFirstBand(VarietyProblems(c, figure25)), 10);
    std::vector<int> second = std::move(c.lstRdType2);
    c.lstRdType2.assign(second.size(), 0);
    SpreadFigures(c.lstRdType1, c, figure25);
    c.lstRdType2 = std::move(second);
    SpreadFigures(c.lstRdType2, c, figure25);
    EXPECT_EQ(pastFirstBand(VarietyProblems(c, figure25)), 0);
    auto sorted = c.lstRdType1;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], int(i) + 4);  // the same ids
}

TEST(Leveltool, TheFirstTwentyTemplatesMustBeAmongTheEasiestQuarter) {
    std::vector<std::pair<int, float>> scores;
    for (int id = 1; id <= 100; ++id) scores.push_back({id, float(id)});  // easiest first
    EXPECT_TRUE(EasiestFirstProblems(scores).empty());
    std::swap(scores[6].second, scores[90].second);  // a hard part at id 7
    auto problems = EasiestFirstProblems(scores);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("easiest first: template 7 scores 91", 0), 0u) << problems[0];
}
