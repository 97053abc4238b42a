/*
 * Draws shapes and sprites through the camera and checks the resulting pixels, covering
 * background, order, visibility, transforms, tint, bounds and the reuse of kept pixels. Px and Py
 * turn world coordinates into pixels as seen by a camera at the origin, with 100 pixels to a unit
 * and world y upwards. Most checks sample just inside and just outside an expected edge, so a
 * wrong size or offset changes a colour. Scenes are changed between Render() calls, and each
 * change must be visible in the very next picture.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "RenderScene.h"
#include "engine/log/Log.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace rendertest;

namespace {

// Centres the rectangle on the object's own origin, so `at` is the middle of the box: the default
// half of 0.5 gives a 1 x 1 square, reaching 0.5 units each way. The component is returned because
// its object can still be reached through object().
ShapeRenderer* AddBox(RenderScene& s, Vec3 at, Color fill, int order = 0, float half = 0.5f) {
    Object* o = s.engine.CreateObject("Box");
    o->localPosition = at;
    auto* shape = o->AddComponent<ShapeRenderer>();
    shape->path.AddRect({-half, -half, 2 * half, 2 * half});
    shape->fill = fill;
    shape->sortingOrder = order;
    return shape;
}
}  // namespace

TEST(WorldRender, ClearsWithTheCameraBackgroundOrWhiteWithoutCamera) {
    RenderScene s;
    // The first picture is drawn before a camera exists, which is the case that falls back to
    // white.
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(0, 0), kWhite));
    s.AddCamera(Color::Rgb(0x336699));
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(0, 0), Color::Rgb(0x336699)));
    // This is the last pixel of the 540 x 960 surface, so together with (0, 0) it shows that the
    // clear reaches opposite corners.
    EXPECT_TRUE(ColorNear(s.At(539, 959), Color::Rgb(0x336699)));
}

TEST(WorldRender, ShapesFillAndStrokeInWorldUnitsThroughTheObjectTransform) {
    RenderScene s;
    s.AddCamera();
    ShapeRenderer* box = AddBox(s, {1, 1, 0}, kRed);
    box->object().localScale = {2, 1, 1};  // spans x 0..2, y 0.5..1.5
    Object* ring = s.engine.CreateObject("Ring");
    ring->localPosition = {-1, -2, 0};
    ring->localScale = {2, 2, 1};
    auto* circle = ring->AddComponent<ShapeRenderer>();
    circle->path.AddCircle({0, 0}, 0.5f);  // radius 1 world unit after scaling
    circle->stroke = kBlue;
    circle->strokeWidth = 0.2f;  // 20 pixels, not thickened by the scale
    s.Render();

    EXPECT_TRUE(ColorNear(s.At(Px(1.9f), Py(1)), kRed));
    EXPECT_TRUE(ColorNear(s.At(Px(0.1f), Py(1.4f)), kRed));
    EXPECT_TRUE(ColorNear(s.At(Px(2.1f), Py(1)), kWhite));
    EXPECT_TRUE(ColorNear(s.At(Px(1), Py(1.6f)), kWhite));

    EXPECT_TRUE(ColorNear(s.At(Px(0), Py(-2)), kBlue)) << "on the ring, 1 unit right of centre";
    // The ring's centre is at y -2 and its radius is 1, so this point is 0.95 from the centre,
    // inside the stroke's 0.9 to 1.1.
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(-1.05f)), kBlue)) << "on the ring, near its top";
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(-2)), kWhite)) << "not filled";
    // This point is 1.15 from the centre. A stroke doubled by the object's scale would run from
    // 0.8 to 1.2 and paint it blue, so white proves that the width stays in world units.
    EXPECT_TRUE(ColorNear(s.At(Px(0.15f), Py(-2)), kWhite)) << "the stroke is 0.2 units wide";
}

TEST(WorldRender, DrawsBySortingOrderThenSceneOrder) {
    RenderScene s;
    s.AddCamera();
    AddBox(s, {0, 0, 0}, kRed, 1);
    AddBox(s, {0, 0, 0}, kBlue, 0);  // later in the scene, lower order: underneath
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(270, 480), kRed));
    // Equal orders are settled by place in the scene. The box is also added after a first
    // Render(), so a draw list kept from that frame would miss it.
    AddBox(s, {0, 0, 0}, kGreen, 1);  // same order as red, later in the scene: on top
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(270, 480), kGreen));
}

TEST(WorldRender, SkipsDisabledRenderersAndInactiveObjects) {
    RenderScene s;
    s.AddCamera();
    ShapeRenderer* disabled = AddBox(s, {-1, 0, 0}, kRed);
    disabled->SetEnabled(false);
    Object* parent = s.engine.CreateObject("Parent");
    ShapeRenderer* child = AddBox(s, {1, 0, 0}, kRed);
    child->object().SetParent(parent);
    // The child itself stays active and enabled; only its parent is off, so the renderer has to
    // respect the state of the whole chain above an object.
    parent->SetActive(false);
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(0)), kWhite));
    EXPECT_TRUE(ColorNear(s.At(Px(1), Py(0)), kWhite));
    parent->SetActive(true);
    disabled->SetEnabled(true);
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(0)), kRed));
    EXPECT_TRUE(ColorNear(s.At(Px(1), Py(0)), kRed));
}

TEST(WorldRender, FollowsTheCamera) {
    RenderScene s;
    Camera* camera = s.AddCamera();
    AddBox(s, {0, 0, 0}, kRed);
    // The pixel helpers do not follow the camera, so the box at the world origin is looked for at
    // (-1, -1). It covers -1.5 to -0.5 there, which leaves the middle of the screen white.
    camera->object().localPosition = {1, 1, -10};  // the box now sits one unit left and down
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(-1)), kRed));
    EXPECT_TRUE(ColorNear(s.At(Px(0), Py(0)), kWhite));
}

TEST(Sprites, DrawUprightAtPixelsPerUnitTimesScaleWithBoundsAndTint) {
    TempDir dir;
    std::string path = dir / "two-tone.png";
    WriteTwoTonePng(path, 50, 40, kRed, kBlue);
    RenderScene s;
    s.AddCamera();
    Object* o = s.engine.CreateObject("Sprite");
    o->localPosition = {-1, 2, 0};
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = path;
    s.Render();

    // 50 x 40 pixels at 100 per unit: 0.5 x 0.4 units around (-1, 2), red half on top.
    Rect b = sprite->bounds();
    EXPECT_NEAR(b.x, -1.25f, 1e-4f);
    EXPECT_NEAR(b.y, 1.8f, 1e-4f);
    EXPECT_NEAR(b.w, 0.5f, 1e-4f);
    EXPECT_NEAR(b.h, 0.4f, 1e-4f);
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(2.1f)), kRed));
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(1.9f)), kBlue));
    EXPECT_TRUE(ColorNear(s.At(Px(-0.7f), Py(2)), kWhite));

    o->localScale = {2, 2, 1};
    sprite->color = {1, 1, 1, 0.5f};
    s.Render();
    EXPECT_NEAR(sprite->bounds().w, 1.0f, 1e-4f);
    // At double scale the sprite reaches x -0.5 and y 1.6, so this point is inside it, whereas the
    // unscaled sprite ended at x -0.75. Blue at half opacity over white gives (0.5, 0.5, 1).
    EXPECT_TRUE(ColorNear(s.At(Px(-0.6f), Py(1.7f)), {0.5f, 0.5f, 1, 1})) << "half faded blue";

    // The tint multiplies each channel: red (1, 0, 0) becomes black, while blue (0, 0, 1) is left
    // as it was.
    sprite->color = {0, 1, 1, 1};  // takes the red out
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(2.1f)), {0, 0, 0, 1}));
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(1.9f)), kBlue));

    sprite->SetEnabled(false);
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(-1), Py(2.1f)), kWhite));
}

TEST(Sprites, APictureMadeAtRunTimeIsDrawnInPlaceOfTheFile) {
    TempDir dir;
    std::string path = dir / "two-tone.png";
    WriteTwoTonePng(path, 50, 40, kRed, kBlue);
    draw::SurfaceHandle pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 20));
    cairo_t* cr = cairo_create(pixels.get());
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo may hold drawing back, so the flush completes the pixels before anything reads them as
    // an image.
    cairo_surface_flush(pixels.get());
    RenderScene s;
    s.AddCamera();
    auto* sprite = s.engine.CreateObject("Sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = path;
    // The picture takes over ownership of the surface, and `pixels` must not be used after this.
    // The file path stays set, so both sources compete and the picture has to win.
    sprite->picture = std::make_shared<const CachedImage>(CachedImage{std::move(pixels), 30, 20});
    s.Render();

    EXPECT_NEAR(sprite->bounds().w, 0.3f, 1e-4f) << "the picture's size, not the file's";
    EXPECT_NEAR(sprite->bounds().h, 0.2f, 1e-4f);
    // The file's upper half would be red here, so green also proves which source was drawn.
    EXPECT_TRUE(ColorNear(s.At(Px(0), Py(0.05f)), kGreen));
    // The picture ends 0.15 units from the centre and the file would end at 0.25, so 0.2 lies
    // between them.
    EXPECT_TRUE(ColorNear(s.At(Px(0.2f), Py(0)), kWhite)) << "outside the picture, inside the file";
}

TEST(Sprites, AMissingFileIsLoggedOnceAndDrawsNothing) {
    TempDir dir;
    log::LogCapture capture;
    RenderScene s;
    s.AddCamera();
    Object* o = s.engine.CreateObject("Sprite");
    o->localPosition = {1, 1, 0};
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = dir / "absent.png";
    s.Render();
    // The second frame asks for the same missing file again; the count below must still be one
    // warning.
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(Px(1), Py(1)), kWhite));
    EXPECT_EQ(capture.Count(spdlog::level::warn), 1);
    EXPECT_TRUE(capture.Contains("absent.png"));
    Rect b = sprite->bounds();
    // With nothing loaded, the bounds shrink to zero width at the object's position.
    EXPECT_FLOAT_EQ(b.x, 1);
    EXPECT_FLOAT_EQ(b.w, 0);
}

TEST(WorldRender, AStillShapeLooksTheSameFromItsKeptPixelsAndChangesShowAtOnce) {
    RenderScene s;
    s.AddCamera();
    Object* o = s.engine.CreateObject("Shape");
    // A fractional position, a rotation, a see-through fill and an even-odd hole make the picture
    // sensitive to kept pixels that are shifted, resampled or blended differently.
    o->localPosition = {0.123f, -0.377f, 0};  // off the pixel grid
    o->localRotation = 17;
    auto* shape = o->AddComponent<ShapeRenderer>();
    shape->path.AddRoundedRect({-1, -0.5f, 2, 1}, 0.3f).AddCircle({0, 0}, 0.2f);
    shape->fill = Color{0.2f, 0.6f, 0.3f, 0.8f};
    shape->stroke = kBlack;
    shape->strokeWidth = 0.07f;
    shape->fillRule = FillRule::EvenOdd;
    auto frame = [&] {
        s.Render();
        const std::uint8_t* d = s.surface.data();
        // The bytes are copied because the next Render() draws into the same surface and would
        // change an earlier frame under comparison.
        return std::vector<std::uint8_t>(d, d + s.surface.stride() * s.surface.height());
    };
    // Kept pixels are composited in two steps, so a channel may round one step differently.
    auto largestDifference = [](const std::vector<std::uint8_t>& x,
                                const std::vector<std::uint8_t>& y) {
        // Both buffers come from the same surface and so have equal length; the loop relies on
        // that, as it takes its limit from x only.
        int largest = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            largest = std::max(largest, std::abs(int(x[i]) - int(y[i])));
        return largest;
    };
    std::vector<std::uint8_t> direct = frame();
    EXPECT_LE(largestDifference(frame(), direct), 1) << "the frame that keeps the pixels";
    EXPECT_LE(largestDifference(frame(), direct), 1) << "a frame drawn from the kept pixels";
    // A blank white picture would pass both comparisons above, so the shape must also differ
    // strongly from a buffer of 255s, as its black stroke does.
    EXPECT_GT(largestDifference(direct, std::vector<std::uint8_t>(direct.size(), 255)), 200)
        << "the shape shows";

    shape->fill = kRed;
    // The fill changes after pixels were kept, so drawing from them now would show the old green.
    frame();
    EXPECT_TRUE(ColorNear(s.At(Px(0.9f), Py(-0.1f)), kRed));
    shape->path.Clear();
    shape->path.AddRect({2, 2, 0.5f, 0.5f});
    frame();
    EXPECT_TRUE(ColorNear(s.At(Px(0.9f), Py(-0.1f)), kWhite)) << "the old path is gone";
    // Position and rotation go back to zero, so the rectangle's local middle (2.25, 2.25) is also
    // its world position. Finding it there shows that a move is picked up too.
    o->localPosition = {};
    o->localRotation = 0;
    frame();
    EXPECT_TRUE(ColorNear(s.At(Px(2.25f), Py(2.25f)), kRed));
}
