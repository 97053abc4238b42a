/*
 * Renders small scenes built from canvases, images, text and sliders, then reads single pixels or
 * counts dark ones. The scene helper supplies the engine, the drawing surface and the UI system.
 * Each test places objects and calls Frame() before its first Render(). Later changes to enabled
 * state, text or colour are followed by Render() alone, so those must show without another
 * Frame(). Layout y points up while pixel y points down.
 */
#include "RenderScene.h"
#include "engine/render/ShapeRenderer.h"

using namespace rendertest;

TEST(UiRender, AnImageAnchoredToACornerCoversItsScaledRectangle) {
    RenderScene s(1080, 1920);  // 2 pixels per layout unit
    s.AddCamera();
    Object* canvas = s.AddCanvas();
    // 100 x 50 units, 10 units in from the top-left corner: pixels (20, 20) to (220, 120).
    s.AddImage(canvas, kRed, {100, 50}, {10, -10, 0}, {0, 1}, {0, 1});
    // Bottom-right corner, rounded.
    Object* round = s.AddImage(canvas, kBlue, {100, 100}, {0, 0, 0}, {1, 0}, {1, 0});
    round->GetComponent<Image>()->cornerRadius = 40;
    s.Frame();
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(22, 22), kRed));
    EXPECT_TRUE(ColorNear(s.At(218, 118), kRed));
    EXPECT_TRUE(ColorNear(s.At(224, 60), kWhite));
    EXPECT_TRUE(ColorNear(s.At(100, 124), kWhite));
    EXPECT_TRUE(ColorNear(s.At(16, 16), kWhite));
    EXPECT_TRUE(ColorNear(s.At(1000, 1840), kBlue));
    // The rounded image covers pixels 880 to 1080 across and 1720 to 1920 down. This point is 4
    // pixels in from both sides at its top-right corner, so a square corner would have painted it
    // blue.
    EXPECT_TRUE(ColorNear(s.At(1076, 1724), kWhite)) << "the rounded corner is cut";
}

TEST(UiRender, TextPutsDarkPixelsInsideItsRectangleOnly) {
    RenderScene s;
    Object* canvas = s.AddCanvas();
    Object* label = s.engine.CreateObject("Label", canvas);
    label->size = {300, 100};
    auto* text = label->AddComponent<Text>();
    text->text = "Hello there";
    text->fontSize = 40;
    s.Frame();
    s.Render();
    Rect r = ScreenRectOf(*label);  // (120, 430) to (420, 530)
    EXPECT_GT(s.DarkPixelsIn(r), 400);
    // The strips stop one pixel short of the label, so a soft edge on its border does not count as
    // text spilling out.
    EXPECT_EQ(s.DarkPixelsIn({0, 0, 540, r.y - 1}), 0);
    EXPECT_EQ(s.DarkPixelsIn({0, r.y + r.h + 1, 540, 960 - r.y - r.h - 1}), 0);
    EXPECT_EQ(s.DarkPixelsIn({0, r.y, r.x - 1, r.h}), 0);

    text->text = "";
    // There is no Frame() between the change and the drawing, so the renderer must take the
    // emptied string by itself and not reuse the earlier glyphs.
    s.Render();
    EXPECT_EQ(s.DarkPixelsIn(r), 0);
}

TEST(UiRender, CanvasesDrawOverTheWorldInSortingOrder) {
    RenderScene s;
    s.AddCamera();
    auto* shape = s.engine.CreateObject("Shape")->AddComponent<ShapeRenderer>();
    shape->path.AddRect({-5, -5, 10, 10});
    shape->fill = kGreen;
    // The order of 100 is far above the canvases' 1 and 2, yet the images must still cover the
    // shape: sorting orders rank canvases among themselves, not against world shapes.
    shape->sortingOrder = 100;
    Object* top = s.AddCanvas(0, 2);
    s.AddImage(top, kRed, {100, 100}, {-100, 0, 0});
    Object* bottom = s.AddCanvas(0, 1);  // later in the scene, lower order: beneath
    s.AddImage(bottom, kBlue, {400, 100});
    s.Frame();
    s.Render();
    // Red spans x 120 to 220 and blue x 70 to 470, so they overlap here and the higher canvas
    // order decides. At (270, 300) neither image reaches, and the green shape shows.
    EXPECT_TRUE(ColorNear(s.At(170, 480), kRed));
    EXPECT_TRUE(ColorNear(s.At(370, 480), kBlue));
    EXPECT_TRUE(ColorNear(s.At(270, 300), kGreen));
}

TEST(UiRender, DisabledImagesAndCanvasesAreNotDrawn) {
    RenderScene s;
    Object* canvas = s.AddCanvas();
    Object* a = s.AddImage(canvas, kRed, {100, 100}, {-100, 0, 0});
    Object* b = s.AddImage(canvas, kRed, {100, 100}, {100, 0, 0});
    // One image is switched off through its component and the other through its object, since
    // either route must stop the drawing.
    a->GetComponent<Image>()->SetEnabled(false);
    b->SetActive(false);
    s.Frame();
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(170, 480), kWhite));
    EXPECT_TRUE(ColorNear(s.At(370, 480), kWhite));
    b->SetActive(true);
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(370, 480), kRed));
    // Image b is active and enabled again at this point, so only the canvas's own switch can hide
    // it.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(370, 480), kWhite));
}

TEST(UiRender, ImagesShowTheirSpriteUprightTintedAndSlidersTheirFill) {
    TempDir dir;
    std::string path = dir / "two-tone.png";
    WriteTwoTonePng(path, 20, 20, kRed, kBlue);
    RenderScene s;
    Object* canvas = s.AddCanvas();
    Object* picture = s.AddImage(canvas, kWhite, {200, 100}, {0, 200, 0});  // y 230..330 on screen
    picture->GetComponent<Image>()->sprite = path;
    Object* bar = s.engine.CreateObject("Bar", canvas);
    bar->size = {400, 20};  // x 70..470, y 470..490 on screen
    auto* slider = bar->AddComponent<Slider>();
    // Without a handle, only the fill and the background can show at the two sampled points of the
    // bar.
    slider->handleColor.reset();
    // A quarter of the bar's 400 pixels is 100, so the fill runs from x 70 to 170: x 150 is filled
    // and x 250 is background.
    slider->value = 0.25f;
    s.Frame();
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(270, 240), kRed));
    EXPECT_TRUE(ColorNear(s.At(190, 320), kBlue));
    EXPECT_TRUE(ColorNear(s.At(150, 480), slider->fillColor));
    EXPECT_TRUE(ColorNear(s.At(250, 480), slider->backgroundColor));

    picture->GetComponent<Image>()->color = {1, 1, 1, 0.5f};
    s.Render();
    // Half-opaque red over the white background keeps red at 1 and lifts green and blue to 0.5.
    EXPECT_TRUE(ColorNear(s.At(270, 240), {1, 0.5f, 0.5f, 1}));
}

TEST(UiRender, AWorldSpaceCanvasFollowsItsObjectThroughTheCamera) {
    RenderScene s;  // 100 pixels per world unit, world (0, 0) at pixel (270, 480)
    s.AddCamera();
    Object* world = s.engine.CreateObject("WorldCanvas");
    world->localPosition = {1, 1, 0};
    world->localScale = {0.01f, 0.01f, 1};  // 100 layout units a world unit
    world->AddComponent<Canvas>()->worldSpace = true;
    // 40 x 40 layout units (0.4 world units) at layout (50, 0): centred on world (1.5, 1).
    Object* marker = s.AddImage(world, kRed, {40, 40}, {50, 0, 0});
    int clicks = 0;
    marker->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    s.AddCanvas();  // a screen canvas beside it keeps covering the screen
    s.Frame();
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(420, 380), kRed)) << "the centre, world (1.5, 1)";
    // The marker covers 400 to 440 across and 360 to 400 down, so this is 2 pixels inside its
    // top-right corner, and x 445 is 5 pixels past its right edge.
    EXPECT_TRUE(ColorNear(s.At(438, 362), kRed));
    EXPECT_TRUE(ColorNear(s.At(445, 380), kWhite)) << "just outside its 0.4 units";
    EXPECT_FLOAT_EQ(world->size.x, 0) << "a world-space canvas keeps its own size";
    auto centre = s.ui.ScreenPointOf(*marker);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 420, 0.5);
    EXPECT_NEAR(centre->y, 380, 0.5);
    // The click has to reach the world canvas even though the empty screen canvas lies over the
    // same pixel.
    s.Click({420, 380});
    EXPECT_EQ(clicks, 1);
}
