/*
 * Exercises LineRenderer first as a plain list of points, then through the pixels it draws. The
 * drawing tests put a line in a RenderScene, change it, call Render and sample the surface,
 * turning world coordinates into pixels with Px and Py. At reads what was last drawn, so each
 * change needs a new Render before it can be checked. Samples sit at least 5 pixels from a
 * stroke's edge, which keeps edge smoothing out of the results.
 */
#include "RenderScene.h"
#include "engine/log/Log.h"
#include "engine/render/LineRenderer.h"

using namespace rendertest;

namespace {

LineRenderer* AddLine(RenderScene& s, Color color = kBlack, float width = 0.2f) {
    auto* line = s.engine.CreateObject("Line")->AddComponent<LineRenderer>();
    line->color = color;
    line->width = width;
    return line;
}

// n points from (x0, y) to (x1, y), evenly spaced.
std::vector<Vec3> Row(float x0, float x1, float y, int n) {
    std::vector<Vec3> points;
    // n must be at least 2, because n = 1 divides zero by zero. The last point has i = n - 1, a
    // fraction of exactly 1, so both ends are included.
    for (int i = 0; i < n; ++i) points.push_back({x0 + (x1 - x0) * float(i) / float(n - 1), y, 0});
    return points;
}
}  // namespace

TEST(LineRenderer, PositionsCanBeCountedSetReadAndAppended) {
    Engine e;
    auto* line = e.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vec3(0, 0, 0)) << "new points start at the origin";
    line->SetPosition(1, {3, 4, 0});
    line->AddPosition({5, 6, 0});
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), Vec3(3, 4, 0));
    EXPECT_EQ(line->GetPosition(2), Vec3(5, 6, 0));
    line->SetPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
    line->SetPositions({{1, 1, 0}, {2, 2, 0}});
    EXPECT_EQ(line->GetPosition(1), Vec3(2, 2, 0));

    // The capture starts here so that it counts just the three bad calls below: a write one past
    // the end, a read at -1 and a negative count. Each warns once and leaves the two points as
    // they were.
    log::LogCapture capture;
    line->SetPosition(2, {9, 9, 0});
    EXPECT_EQ(line->GetPosition(-1), Vec3());
    line->SetPositionCount(-3);
    EXPECT_EQ(capture.Count(spdlog::level::warn), 3);
    EXPECT_EQ(line->positionCount(), 2);
}

TEST(LineRenderer, StrokesWithRoundCapsInWorldOrLocalSpace) {
    RenderScene s;
    s.AddCamera();
    LineRenderer* world = AddLine(s);
    world->SetPositions({{-2, 1, 0}, {2, 1, 0}});
    LineRenderer* local = AddLine(s, kRed);
    local->useWorldSpace = false;
    local->object().localPosition = {0, -2, 0};
    local->object().localScale = {1, 3, 1};  // moves the points, not the width
    // With scale 3 and offset -2, local (1, 1) lands at y = 1 * 3 - 2 = 1, so the last segment
    // climbs x = 1 from y = -2 to 1. A width scaled by 3 as well would reach x = 1.3 and cover the
    // sample at 1.15.
    local->SetPositions({{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    s.Render();

    EXPECT_TRUE(ColorNear(s.At(Px(0), Py(1)), kBlack));
    EXPECT_TRUE(ColorNear(s.At(Px(0), Py(1.15f)), kWhite)) << "0.2 units wide";
    // The cap has radius 0.1 and ends at x = 2.1, between this sample and the next.
    EXPECT_TRUE(ColorNear(s.At(Px(2.05f), Py(1)), kBlack)) << "round cap past the end";
    EXPECT_TRUE(ColorNear(s.At(Px(2.15f), Py(1)), kWhite));

    EXPECT_TRUE(ColorNear(s.At(Px(0), Py(-2)), kRed));
    EXPECT_TRUE(ColorNear(s.At(Px(1), Py(0.5f)), kRed)) << "(1, 1) local is (1, 1) world";
    EXPECT_TRUE(ColorNear(s.At(Px(1.15f), Py(-0.5f)), kWhite)) << "width not scaled";
}

TEST(LineRenderer, ALongLineThatGrowsOrChangesShowsItsCurrentPoints) {
    RenderScene s;
    Camera* camera = s.AddCamera();
    LineRenderer* line = AddLine(s);
    line->SetPositions(Row(-2, 0, 0, 2000));
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(0)), kBlack));
    EXPECT_TRUE(ColorNear(s.At(Px(1), Py(0)), kWhite));

    for (Vec3 p : Row(0, 2, 0, 1000)) line->AddPosition(p);
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(1), Py(0)), kBlack)) << "appended points are drawn";
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(0)), kBlack)) << "and the earlier ones kept";

    // Point 1 is still at about x = -1.999, y = 0, so this segment is almost vertical and passes
    // through (-2, 2).
    line->SetPosition(0, {-2, 3, 0});  // the first segment now climbs to (-2, 3)
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-2), Py(2)), kBlack)) << "an early change is drawn";

    line->SetPositions(Row(-2, 2, -2, 3000));
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(-2)), kBlack));
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(0)), kWhite)) << "the replaced points are gone";

    line->SetPositionCount(1500);  // ends at x = 0 again
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(1), Py(-2)), kWhite));

    // Px and Py assume a camera at the origin. With the camera one unit lower, the line at world y
    // = -2 appears at the pixel row Py(-1).
    camera->object().localPosition = {0, -1, -10};
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(-1)), kBlack)) << "the line moves with the camera";
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(-2)), kWhite));
}

TEST(LineRenderer, ASeeThroughLineFadesEvenlyWhereItCrossesItself) {
    for (int points : {50, 2000}) {
        RenderScene s;
        s.AddCamera();
        LineRenderer* line = AddLine(s, {0, 0, 0, 0.5f});
        // Across, back over itself along y = 0.5, then down through the first part.
        std::vector<Vec3> path = Row(-2, 2, 0, points / 2);
        for (Vec3 p : Row(2, 0, 0.5f, points / 4)) path.push_back(p);
        // Row's x values serve as y here, giving a stroke down x = 0 from 0.5 to -1 that starts
        // where the second pass ended.
        for (Vec3 p : Row(0.5f, -1, 0, points / 4)) path.push_back({0, p.x, 0});
        line->SetPositions(path);
        s.Render();
        // Black at alpha 0.5 over white gives 0.5 when painted once. Painting the crossing twice
        // would give 0.25, well outside the tolerance.
        Color half{0.5f, 0.5f, 0.5f, 1};
        EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(0)), half, 0.04f)) << points << " points";
        EXPECT_TRUE(ColorNear(s.At(Px(0), Py(0)), half, 0.04f)) << points << " points, crossing";
        EXPECT_TRUE(ColorNear(s.At(Px(0), Py(-0.5f)), half, 0.04f)) << points << " points";
    }
}
