#include <gtest/gtest.h>

#include <cmath>

#include "tools/leveltool/Figure.h"
#include "tools/leveltool/Generate.h"
#include "tools/leveltool/Strokes.h"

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
