// The release decision: which strokes are judged, which are thrown away.
#include "PlayHarness.h"

#include "engine/log/Log.h"
#include "game/PenPos.h"

using namespace playtest;

namespace {
bool Solved(PlayHarness& h) {
    return h.mgr()._level == 2;
}
}  // namespace

TEST(StrokeCapture, ReleaseDecisionTable) {
    struct Case {
        const char* what;
        std::vector<Vec2> stroke;
        bool solves;
    } cases[] = {
        {"the solving stroke", TopSide(), true},
        {"starts off the picture",
         [] {
             auto s = Line({-1, 2.2f}, {-1, 1}, 5);
             auto top = TopSide();
             s.insert(s.end(), top.begin(), top.end());
             return s;
         }(),
         false},
        {"passes through the no-draw zone for one frame",
         [] {
             auto s = TopSide();
             s.insert(s.begin() + 10, Vec2{0, 0});  // one frame in the zone at the centre
             return s;
         }(),
         false},
        {"never grows", {Vec2{0, 1}, Vec2{0.01f, 1}}, false},
    };
    for (const auto& c : cases) {
        PlayHarness h;
        h.checker().curEdgCount = 100;
        h.Stroke(c.stroke);
        EXPECT_EQ(Solved(h), c.solves) << c.what;
        if (!c.solves) {
            h.Frames(1);
            EXPECT_FALSE(h.drawer().currentLine) << c.what << ": the stroke is removed";
            EXPECT_EQ(h.drawer().LineCount, 0) << c.what;
            EXPECT_EQ(h.checker().total, 0) << c.what;
        }
    }
}

TEST(StrokeCapture, APressOffThePictureThatDoesNotMoveLeavesItsStroke) {
    PlayHarness h;
    h.Press({-2.5f, -4});
    h.Release({-2.5f, -4});
    h.Frames(1);
    ASSERT_TRUE(h.drawer().currentLine);
    EXPECT_EQ(h.drawer().fingerPosition.size(), 2u) << "the doubled press point";
    EXPECT_FALSE(h.drawer()._isDraw);
}

TEST(StrokeCapture, CrossingsEqualToTheAllowanceAreJudgedOneMoreIsRejected) {
    // Along the top, back over it and forward again: the way back and the way forward each
    // overlap earlier segments' boxes.
    auto zigzag = [](int backSteps) {
        auto s = TopSide();
        for (int i = 1; i <= backSteps; ++i) s.push_back({1 - 0.1f * float(i), 1.02f});
        return s;
    };
    for (int backSteps : {1, 2, 3}) {
        auto s = zigzag(backSteps);
        float crossings = 0;
        {
            // Count the crossing events this stroke makes without releasing it. (One game at a
            // time: its components are single instances.)
            PlayHarness probe;
            probe.Press(s.front());
            for (size_t i = 1; i < s.size(); ++i) probe.Move(s[i]);
            crossings = probe.drawer().EdgCount;
        }
        ASSERT_GT(crossings, 0);

        for (float allowance : {crossings, crossings - 1}) {
            PlayHarness h;
            h.checker().curEdgCount = allowance;
            h.checker()._linecount = 1000;
            h.Stroke(s);
            EXPECT_EQ(Solved(h), allowance >= crossings)
                << backSteps << " steps back, " << crossings << " crossings, allowance "
                << allowance;
            EXPECT_EQ(h.drawer().EdgCount, 0);
        }
    }
}

TEST(StrokeCapture, VerticesMirrorIntoTheRendererAndCollider) {
    PlayHarness h;
    auto s = TopSide();
    h.Press(s.front());
    for (size_t i = 1; i < s.size(); ++i) h.Move(s[i]);
    auto& d = h.drawer();
    ASSERT_TRUE(d.lineRenderer && d.edgeCollider);
    EXPECT_EQ(d.LineCount, float(d.fingerPosition.size()));
    EXPECT_EQ(d.lineRenderer->positionCount(), int(d.fingerPosition.size()));
    EXPECT_EQ(d.edgeCollider->points(), d.fingerPosition);
    EXPECT_EQ(d.fingerPosition[0], d.fingerPosition[1]) << "the press point is doubled";
    // A move below 0.05 units adds nothing.
    size_t before = d.fingerPosition.size();
    h.Move({s.back().x + 0.03f, s.back().y});
    EXPECT_EQ(d.fingerPosition.size(), before);
}

TEST(StrokeCapture, SolvedLevelBlocksStrokesButThePenStillFollows) {
    PlayHarness h;
    h.Stroke(TopSide());
    ASSERT_TRUE(Solved(h));
    h.Frames(1);
    h.Press({0, 0.5f});
    h.Move({0.5f, 0.5f});
    EXPECT_FALSE(h.drawer().currentLine);
    auto* pen = Vorlicket::GameCtr::DrawLineController::PenPos::Ins.Get();
    ASSERT_NE(pen, nullptr);
    EXPECT_TRUE(pen->isMouse);
    EXPECT_NEAR(pen->object().position().x, 0.5f + pen->offset, 1e-4);
    h.Release({0.5f, 0.5f});
    EXPECT_FALSE(pen->isMouse);
    EXPECT_FALSE(pen->spriterenderer->enabled());
}
