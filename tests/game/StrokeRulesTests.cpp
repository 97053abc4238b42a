#include <gtest/gtest.h>

#include <random>

#include "game/StrokeRules.h"

using namespace Vorlicket::GameCtr::DrawLineController;
using engine::Vec2;

namespace {
// Crossing events of a stroke drawn vertex by vertex, from both forms of the rule.
struct Counts {
    std::vector<bool> literal, indexed;
};
Counts Draw(const std::vector<Vec2>& stroke) {
    Counts c;
    std::vector<Vec2> sofar{stroke[0], stroke[0]};
    CrossingIndex index;
    index.Reset(sofar);
    for (size_t i = 1; i < stroke.size(); ++i) {
        sofar.push_back(stroke[i]);
        c.literal.push_back(LiteralIsLineCollide(sofar));
        c.indexed.push_back(index.Append(stroke[i]));
    }
    return c;
}
int Events(const std::vector<bool>& v) {
    return int(std::count(v.begin(), v.end(), true));
}
}  // namespace

TEST(Crossing, BoxOverlapIsTheRuleAndSharedEndpointsNeverCount) {
    auto L = [](float ax, float ay, float bx, float by) {
        return myLine{{ax, ay, 0}, {bx, by, 0}};
    };
    struct Case {
        const char* what;
        myLine a, b;
        bool crossing;
    } cases[] = {
        {"real crossing", L(0, 0, 2, 2), L(0, 2, 2, 0), true},
        {"boxes overlap, segments do not meet", L(0, 0, 2, 2), L(1.5f, 0, 2, 0.4f), true},
        {"boxes touch at an edge", L(0, 0, 1, 1), L(1, 0, 2, 1), true},
        {"apart in x", L(0, 0, 1, 1), L(1.01f, 0, 2, 1), false},
        {"apart in y", L(0, 0, 1, 1), L(0, 1.5f, 1, 2), false},
        {"adjacent segments share the joint", L(0, 0, 1, 1), L(1, 1, 0, 0.5f), false},
        {"end meets start", L(0, 0, 1, 0), L(2, 0, 1, 0), false},
        {"start meets start", L(0, 0, 1, 1), L(0, 0, 1, -1), false},
        {"over the zero-length first segment", L(1, 1, 1, 1), L(0, 0, 2, 2), true},
    };
    for (const auto& c : cases) EXPECT_EQ(isLinesIntersect(c.a, c.b), c.crossing) << c.what;
}

TEST(Crossing, MonotoneStrokesNeverCrossAndDoublingBackDoes) {
    std::vector<Vec2> rightward, upward, zigzagRight;
    for (int i = 0; i < 50; ++i) {
        rightward.push_back({0.1f * float(i), 0.3f * std::sin(float(i))});
        upward.push_back({0.2f * std::cos(float(i)), 0.1f * float(i)});
        zigzagRight.push_back({0.06f * float(i), (i % 2) ? 1.0f : -1.0f});
    }
    for (auto* s : {&rightward, &upward, &zigzagRight}) EXPECT_EQ(Events(Draw(*s).literal), 0);

    // Out along x and straight back over itself: every step back overlaps an earlier box.
    std::vector<Vec2> back{{0, 0},     {1, 0.0f},      {2, 0.01f},
                           {3, 0.02f}, {2.5f, 0.015f}, {1.5f, 0.005f}};
    auto c = Draw(back);
    EXPECT_EQ(c.literal, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(c.indexed, c.literal);
}

TEST(Crossing, ReturningExactlyToAnEarlierVertexDoesNotCountItsSegments) {
    // A triangle closed exactly on its first corner: the closing segment only touches the
    // segments that end there, and the doubled press point is that same corner.
    std::vector<Vec2> triangle{{0, 0}, {2, 0}, {1, 2}, {0, 0}};
    auto c = Draw(triangle);
    EXPECT_EQ(Events(c.literal), 0);
    EXPECT_EQ(c.indexed, c.literal);
    // A step inside that still starts at the corner touches nothing; the next one, which never
    // meets the far side, counts by the box rule.
    triangle.push_back({0.3f, 0.3f});
    triangle.push_back({1.5f, 0.3f});
    c = Draw(triangle);
    EXPECT_EQ(c.literal, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(c.indexed, c.literal);
}

TEST(Crossing, IndexAgreesWithTheLiteralRuleOnRandomAndAdversarialStrokes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> step(-0.3f, 0.3f), wide(-5, 5);
    std::uniform_int_distribution<int> grid(-3, 3);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<Vec2> s{{wide(rng), wide(rng)}};
        int kind = trial % 4;
        // Some strokes run over many of the index's blocks of segments.
        int length = trial % 5 == 0 ? 700 : 120;
        for (int i = 0; i < length; ++i) {
            Vec2 last = s.back();
            switch (kind) {
                case 0:
                    s.push_back({last.x + step(rng), last.y + step(rng)});
                    break;  // scribble
                case 1:
                    s.push_back({wide(rng), wide(rng)});
                    break;  // long jumps
                case 2:
                    s.push_back({float(grid(rng)), float(grid(rng))});
                    break;  // revisits exact vertices
                default:
                    s.push_back(i % 7 == 0 ? s[size_t(i) / 2] : Vec2{last.x + 0.05f, last.y});
                    break;
            }
        }
        auto c = Draw(s);
        ASSERT_EQ(c.indexed, c.literal) << "trial " << trial;
    }
}
