// The release decision: which strokes are judged, which are thrown away.
#include "PlayHarness.h"

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Layers.h"
#include "game/PenPos.h"
#include "shell/MainUI.h"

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
        // Nothing required: any stroke that is judged solves, so a row that does not solve was
        // thrown away, never judged and failed.
        h.checker()._Curtotal = 0;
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
    // The top side, then up above it and `n` times straight across it. Each crossing segment
    // overlaps the box of a top-side segment it shares no end with; the joins between them, at
    // y 1.5 and 0.6, overlap nothing. So the stroke makes exactly `n` crossing events.
    auto crossedBy = [](int n) {
        auto s = TopSide();
        float y = 1.5f;
        s.push_back({1, y});
        for (int k = 0; k < n; ++k) {
            float x = 0.65f - 0.4f * float(k);
            s.push_back({x, y});
            y = y > 1 ? 0.6f : 1.5f;
            s.push_back({x, y});
        }
        return s;
    };
    for (int crossings : {1, 3}) {
        for (int allowance : {crossings, crossings - 1}) {
            PlayHarness h;
            h.checker().curEdgCount = float(allowance);
            auto s = crossedBy(crossings);
            h.Press(s.front());
            for (size_t i = 1; i < s.size(); ++i) h.Move(s[i]);
            EXPECT_EQ(h.drawer().EdgCount, float(crossings)) << "counted while drawing";
            h.Release(s.back());
            EXPECT_EQ(Solved(h), allowance >= crossings)
                << crossings << " crossings, allowance " << allowance;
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

// A panel over the level takes the press: the stroke under it is not the level's, even with the
// stroke controller switched on; once the panel goes, the same stroke solves.
TEST(StrokeCapture, APressThatAPanelTakesStartsNoStroke) {
    PlayHarness h;
    engine::Object* panel = Vorlicket::MainUI::Ins->Poppup.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeSelf());
    panel->SetActive(true);
    ASSERT_TRUE(h.drawer().object().activeInHierarchy());
    h.Stroke(TopSide());
    EXPECT_FALSE(Solved(h)) << "solved behind a panel";
    EXPECT_FALSE(h.drawer().currentLine) << "no stroke was started under the panel";
    panel->SetActive(false);
    h.Stroke(TopSide());
    EXPECT_TRUE(Solved(h));
}

TEST(StrokeCapture, ALiftedStrokeLeavesNothingForQueriesOrTheNextStroke) {
    PlayHarness h;
    auto& physics = h.engine().physics();
    // A zigzag of 400 vertices below the no-draw zone: too long to solve, so it is judged and
    // cleared.
    std::vector<Vec2> old;
    for (int i = 0; i < 400; ++i) old.push_back({-1.2f + 0.006f * float(i), i % 2 ? -0.6f : -1.3f});
    h.Stroke(old);
    h.Frames(1);
    ASSERT_FALSE(h.drawer().currentLine);
    for (size_t i = 0; i < old.size(); ++i)
        ASSERT_EQ(physics.OverlapPoint(old[i], Vorlicket::Layers::kStrokeMask), nullptr)
            << "vertex " << i << " of the lifted stroke";

    // The next stroke runs straight across the old one's place: it never crosses itself, and
    // the old stroke counts for nothing.
    auto next = Line({-1.2f, -0.95f}, {1.2f, -0.95f}, 40);
    h.Press(next.front());
    for (size_t i = 1; i < next.size(); ++i) h.Move(next[i]);
    auto& d = h.drawer();
    EXPECT_EQ(d.EdgCount, 0);
    EXPECT_EQ(d.LineCount, float(next.size() + 1));
    const engine::Collider* line = d.edgeCollider.Get();
    for (Vec2 p : next) EXPECT_EQ(physics.OverlapPoint(p, Vorlicket::Layers::kStrokeMask), line);
    for (size_t i = 0; i < old.size(); ++i)
        ASSERT_EQ(physics.OverlapPoint(old[i], Vorlicket::Layers::kStrokeMask), nullptr)
            << "vertex " << i << " of the lifted stroke, while the next one is drawn";
    h.Release(next.back());
}
