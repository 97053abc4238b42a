/*
 * Builds small UI scenes at chosen screen sizes, runs a frame to fit them, and checks the layout
 * both in canvas units on the objects and in pixels through ScreenRectOf. The scale factor ties
 * the two: a canvas measures the screen divided by the factor, and a child's pixels are its units
 * times it. Offsets grow upwards in canvas units, while screen rows count down from the top. Sizes
 * are read after Frame, and a changed screen size is likewise checked after the next one.
 */
#include "RenderScene.h"

using namespace rendertest;

namespace {
struct ScalerCase {
    int width, height;
    // 0 takes the width's ratio to the reference, 1 the height's, and 0.5 the geometric mean of
    // both.
    float match;
    float factor;
    // The screen divided by the factor: 1080 x 2400 at 2.5 gives 432 x 960.
    Vec2 canvasSize;
};
}  // namespace

TEST(CanvasScaler, FactorAndCanvasSizeBlendWidthAndHeightInLogSpace) {
    // Reference 540 x 960. 1080 x 2400 is 2x the width and 2.5x the height.
    const ScalerCase cases[] = {
        {1080, 1920, 0, 2, {540, 960}},
        {1080, 1920, 1, 2, {540, 960}},
        {1080, 1920, 0.5f, 2, {540, 960}},
        {1080, 2400, 0, 2, {540, 1200}},
        {1080, 2400, 1, 2.5f, {432, 960}},
        {1080, 2400, 0.5f, 2.2360680f, {482.99068f, 1073.3126f}},  // sqrt(2 * 2.5)
    };
    for (const ScalerCase& c : cases) {
        RenderScene s(c.width, c.height);
        Object* canvas = s.AddCanvas(c.match);
        s.Frame();
        Vec2 screen{float(c.width), float(c.height)};
        EXPECT_NEAR(canvas->GetComponent<CanvasScaler>()->ScaleFactor(screen), c.factor, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
        EXPECT_NEAR(canvas->size.x, c.canvasSize.x, 1e-2f)
            << c.width << "x" << c.height << " match " << c.match;
        EXPECT_NEAR(canvas->size.y, c.canvasSize.y, 1e-2f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

TEST(CanvasScaler, ACanvasWithoutScalerIsOnePixelPerUnitAndFollowsTheScreen) {
    RenderScene s(300, 500);
    Object* canvas = s.engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    // A scaler nobody told what the layout is designed for scales nothing either.
    Object* unset = s.engine.CreateObject("Unset");
    unset->AddComponent<Canvas>();
    // Matching half way has no effect while the reference size is left unset: the canvas stays as
    // large as the screen.
    unset->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    s.Frame();
    EXPECT_EQ(canvas->size, (Vec2{300, 500}));
    EXPECT_EQ(unset->size, (Vec2{300, 500}));
    s.engine.screenWidth = 400;
    s.Frame();
    EXPECT_EQ(canvas->size, (Vec2{400, 500}));
    EXPECT_EQ(unset->size, (Vec2{400, 500}));
}

TEST(CanvasScaler, LaysOutChildrenFromTheirAnchorsOnScreen) {
    RenderScene s(1080, 2400);
    Object* canvas = s.AddCanvas(1);  // 2.5 pixels per unit, canvas 432 x 960
    Object* corner = s.AddImage(canvas, kRed, {100, 40}, {10, -20, 0}, {0, 1}, {0, 1});
    Object* centre = s.AddImage(canvas, kRed, {100, 40});
    s.Frame();
    // The anchor is the canvas's top left corner: 10 right and 20 down become 25 and 50 pixels at
    // 2.5, and 100 x 40 units become 250 x 100.
    Rect r = ScreenRectOf(*corner);
    EXPECT_NEAR(r.x, 25, 1e-3f);
    EXPECT_NEAR(r.y, 50, 1e-3f);
    EXPECT_NEAR(r.w, 250, 1e-3f);
    EXPECT_NEAR(r.h, 100, 1e-3f);
    Rect c = ScreenRectOf(*centre);
    EXPECT_NEAR(c.x + c.w / 2, 540, 1e-3f);
    EXPECT_NEAR(c.y + c.h / 2, 1200, 1e-3f);
}

TEST(CanvasScaler, AStretchedRectangleFollowsItsParentOnItsAxesOnly) {
    // 400 x 900 fitting the width: 540 x 1215 layout units, 400 / 540 pixels per unit.
    RenderScene s(400, 900);
    s.AddCamera();
    Object* canvas = s.AddCanvas(0);
    const float f = 400.0f / 540;
    Object* panel = s.AddImage(canvas, kBlue, {540, 0});
    panel->stretch.y = true;  // as tall as the canvas; the width stays the panel's own
    Object* top = s.AddImage(panel, kRed, {100, 40}, {0, -10, 0}, {0.5f, 1}, {0.5f, 1});
    Object* bottom = s.AddImage(panel, kRed, {100, 40}, {0, 10, 0}, {0.5f, 0}, {0.5f, 0});
    // 145 under the panel's top and 25 over its bottom, whatever the panel's height.
    Object* list = s.AddImage(panel, kGreen, {300, -170}, {0, -145, 0}, {0.5f, 1}, {0.5f, 1});
    // On a stretched axis the size is added to the parent's, so -170 leaves 1215 - 170 = 1045
    // units: the 145 above and the 25 below are taken off.
    list->stretch.y = true;
    Object* squeezed = s.AddImage(panel, kGreen, {100, -2000});
    // 1215 - 2000 is negative, so this height has to stop at 0.
    squeezed->stretch.y = true;
    s.Frame();

    EXPECT_EQ(panel->RectSize(), (Vec2{540, 1215}));
    Rect p = ScreenRectOf(*panel);
    EXPECT_NEAR(p.x, 0, 1e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    EXPECT_NEAR(p.w, 400, 1e-3f);
    EXPECT_NEAR(p.h, 900, 1e-3f);
    EXPECT_NEAR(ScreenRectOf(*top).y, 10 * f, 1e-3f) << "keeps to the screen's top edge";
    Rect b = ScreenRectOf(*bottom);
    EXPECT_NEAR(b.y + b.h, 900 - 10 * f, 1e-3f) << "keeps to the screen's bottom edge";
    EXPECT_NEAR(b.w, 100 * f, 1e-3f) << "a rectangle that is not stretched keeps its size";
    Rect l = ScreenRectOf(*list);
    EXPECT_NEAR(l.y, 145 * f, 1e-3f);
    EXPECT_NEAR(l.h, (1215 - 170) * f, 1e-2f);
    EXPECT_EQ(squeezed->RectSize(), (Vec2{100, 0})) << "never below nothing";

    s.Render();
    EXPECT_TRUE(ColorNear(s.At(200, 2), kBlue)) << "the panel is drawn to the screen's top";
    EXPECT_TRUE(ColorNear(s.At(200, 897), kBlue)) << "and to its bottom";
    // The red rectangle starts 7.4 pixels down and is 29.6 tall, so row 15 lies inside it.
    EXPECT_TRUE(ColorNear(s.At(200, 8 + int(10 * f)), kRed));

    // A turn of the screen to 1080 x 2400 (540 x 1200 units) is followed at the next fit.
    s.engine.screenWidth = 1080;
    s.engine.screenHeight = 2400;
    s.Frame();
    // The factor is now 1080 / 540 = 2, which turns the margin of 10 units into 20 pixels and the
    // list's 1030 units into 2060.
    EXPECT_NEAR(ScreenRectOf(*top).y, 20, 1e-3f);
    b = ScreenRectOf(*bottom);
    EXPECT_NEAR(b.y + b.h, 2400 - 20, 1e-3f);
    EXPECT_NEAR(ScreenRectOf(*list).h, (1200 - 170) * 2, 1e-2f);

    auto copy = panel->Clone();
    EXPECT_TRUE(copy->stretch.y && !copy->stretch.x) << "a copy stretches as its original";
}
