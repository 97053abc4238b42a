#include "RenderScene.h"

using namespace rendertest;

namespace {
struct ScalerCase {
    int width, height;
    float match;
    float factor;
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
    Rect r = ScreenRectOf(*corner);
    EXPECT_NEAR(r.x, 25, 1e-3f);
    EXPECT_NEAR(r.y, 50, 1e-3f);
    EXPECT_NEAR(r.w, 250, 1e-3f);
    EXPECT_NEAR(r.h, 100, 1e-3f);
    Rect c = ScreenRectOf(*centre);
    EXPECT_NEAR(c.x + c.w / 2, 540, 1e-3f);
    EXPECT_NEAR(c.y + c.h / 2, 1200, 1e-3f);
}
