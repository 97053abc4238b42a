// The renderer redraws only what changed: every kind of item, changed in each thing that decides
// its pixels, one change a frame, must give the picture a whole redraw gives; a frame without a
// change draws nothing.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderScene.h"

namespace rendertest {
namespace {

// A scene with one of every kind of item, partly overlapping, and a second surface that is
// drawn whole each time.
class ChangesScene : public RenderScene {
public:
    // Builds the items in world space first, then those on the canvas, and keeps a pointer to each
    // so that a test can change one property at a time. Nothing is drawn yet: a test calls Frame
    // and then Draw to get its first picture.
    ChangesScene() {
        camera = AddCamera(Color::Rgb(0xf4f0e6));
        Object* shapeObject = engine.CreateObject("Shape");
        shape = shapeObject->AddComponent<ShapeRenderer>();
        shape->path.AddCircle({0, 0}, 1.2f);
        shape->fill = kRed;
        shape->stroke = kBlack;
        shape->strokeWidth = 0.1f;

        Object* lineObject = engine.CreateObject("Line");
        line = lineObject->AddComponent<LineRenderer>();
        // Puts the line over the shape, which keeps its default order until a step raises it to 10
        // and swaps the two.
        line->sortingOrder = 5;
        line->color = kBlue;
        line->SetPositions({{-2, -2, 0}, {0, 0.5f, 0}, {1.5f, -1, 0}});

        WriteTwoTonePng(dir / "sprite.png", 40, 40, kGreen, kBlue);
        Object* spriteObject = engine.CreateObject("Sprite");
        spriteObject->localPosition = {1, 1.5f, 0};
        sprite = spriteObject->AddComponent<SpriteRenderer>();
        sprite->sprite = dir / "sprite.png";
        // 40 pixels at 40 per unit make the sprite one unit wide.
        sprite->pixelsPerUnit = 40;

        canvas = AddCanvas();
        image = AddImage(canvas, kGreen, {200, 120}, {-60, 200, 0})->GetComponent<Image>();
        image->cornerRadius = 10;
        // The button sits on the image's own object, so a change of the button's state has to
        // redraw the image.
        button = image->object().AddComponent<Button>();
        Object* label = UiObject(engine, "Label", canvas, {240, 60}, {0, 300, 0});
        text = label->AddComponent<Text>();
        text->text = "LEVEL 1";
        Object* sliderObject = UiObject(engine, "Slider", canvas, {300, 30}, {0, -300, 0});
        slider = sliderObject->AddComponent<Slider>();
        slider->value = 0.3f;
        Object* barObject = UiObject(engine, "Bar", canvas, {20, 300}, {240, 0, 0});
        scrollbar = barObject->AddComponent<Scrollbar>();
        scrollbar->size = 0.3f;
        Object* fieldObject = UiObject(engine, "Field", canvas, {260, 50}, {0, -200, 0});
        field = fieldObject->AddComponent<InputField>();
        field->placeholder = "level";
    }

    // Holds sprite.png, which the sprite names by path and which other tests also give to an
    // image.
    TempDir dir;
    // The pointers from here on are borrowed: the objects and components are created through the
    // engine, and nothing here deletes them.
    Camera* camera = nullptr;
    ShapeRenderer* shape = nullptr;
    LineRenderer* line = nullptr;
    SpriteRenderer* sprite = nullptr;
    Object* canvas = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    Text* text = nullptr;
    Slider* slider = nullptr;
    Scrollbar* scrollbar = nullptr;
    InputField* field = nullptr;

    // Draws the same state twice: incrementally into the scene's surface and whole into the second
    // one. Nothing runs between the two calls, so a pixel that differs comes from the incremental
    // path. The returned change describes the incremental drawing only. Differing is meaningful
    // only after this call, since it compares whatever the surfaces hold.
    FrameChange Draw() {
        FrameChange change = renderer.Render(engine, surface);
        whole.Render(engine, wholeSurface, Renderer::Redraw::Everything);
        return change;
    }
    // Pixels that differ between the two surfaces.
    int Differing() const {
        int n = 0;
        for (int y = 0; y < surface.height(); ++y) {
            // Rows are found by each surface's own stride, which may be larger than 4 bytes times
            // the width.
            const std::uint8_t* a = surface.data() + std::ptrdiff_t(y) * surface.stride();
            const std::uint8_t* b = wholeSurface.data() + std::ptrdiff_t(y) * wholeSurface.stride();
            // A pixel is compared as one group of 4 bytes, so it counts once however many of its
            // channels differ.
            for (int x = 0; x < surface.width(); ++x)
                if (std::memcmp(a + 4 * x, b + 4 * x, 4) != 0) ++n;
        }
        return n;
    }

private:
    // A renderer of its own, so that the whole redraws leave alone what the scene's renderer
    // remembers of its last picture.
    Renderer whole;
    Surface wholeSurface{540, 960};
};

TEST(DrawChanges, EachChangeOfEachItemIsDrawnAsAWholeRedrawDrawsIt) {
    ChangesScene s;
    using Step = std::pair<const char*, std::function<void()>>;
    // The steps build on each other and their order matters. Hidden items come back in the next
    // step, the label's wrapping is switched off only once its text is too wide, and a point can
    // only be moved while the line is long enough to have it. The lambdas capture the scene by
    // reference and run one at a time in the loop below, so building the list changes nothing.
    const std::vector<Step> steps = {
        {"shape fill", [&] { s.shape->fill = kGreen; }},
        {"shape outline colour", [&] { s.shape->stroke = kBlue; }},
        {"shape outline width", [&] { s.shape->strokeWidth = 0.3f; }},
        {"shape join", [&] { s.shape->lineJoin = LineJoin::Miter; }},
        {"shape path",
         [&] {
             s.shape->path.AddRect({1, 1, 1, 0.5f});
         }},
        {"shape moved",
         [&] {
             s.shape->object().localPosition = {0.4f, -0.3f, 0};
         }},
        {"shape turned", [&] { s.shape->object().localRotation = 20; }},
        {"shape hidden", [&] { s.shape->SetEnabled(false); }},
        {"shape shown", [&] { s.shape->SetEnabled(true); }},
        {"shape above the line", [&] { s.shape->sortingOrder = 10; }},
        {"line colour", [&] { s.line->color = kBlack; }},
        {"line width", [&] { s.line->width = 0.3f; }},
        {"line point moved",
         [&] {
             s.line->SetPosition(1, {0.5f, 1.5f, 0});
         }},
        {"line grown",
         [&] {
             s.line->AddPosition({2, 2, 0});
         }},
        {"line shortened", [&] { s.line->SetPositionCount(2); }},
        {"line grown long",
         [&] {
             // The line was cut to 2 points just before, so it now has 302. The new ones zigzag
             // between y 1 and 1.4 while x runs from -2 to about 1.89.
             for (int i = 0; i < 300; ++i)
                 s.line->AddPosition({-2 + 0.013f * float(i), 1 + 0.4f * float(i % 2), 0});
         }},
        {"long line grown",
         [&] {
             s.line->AddPosition({2.4f, -3, 0});
         }},
        {"long line point moved",
         [&] {
             // Index 5 exists only because of the 300 points added above. It lies near the start
             // of the line, so the change is far from the end that the previous step extended.
             s.line->SetPosition(5, {-2.5f, 2.5f, 0});
         }},
        {"line in its object's space",
         [&] {
             // For an object at the origin, world and local points coincide. Moving the object in
             // the same step makes the switch of space visible.
             s.line->useWorldSpace = false;
             s.line->object().localPosition = {0.2f, 0.1f, 0};
         }},
        {"line's object moved",
         [&] {
             s.line->object().localPosition = {-0.3f, 0.2f, 0};
         }},
        {"sprite tint",
         [&] {
             s.sprite->color = {1, 1, 1, 0.5f};
         }},
        {"sprite density", [&] { s.sprite->pixelsPerUnit = 80; }},
        {"sprite scaled",
         [&] {
             // At 80 pixels per unit the 40 pixel sprite had shrunk to half a unit; the scale of 2
             // brings it back to one.
             s.sprite->object().localScale = {2, 2, 1};
         }},
        {"sprite gone", [&] { s.sprite->sprite = ""; }},
        {"image colour", [&] { s.image->color = kBlue; }},
        {"image corners", [&] { s.image->cornerRadius = 40; }},
        {"image outline", [&] { s.image->outline = kBlack; }},
        {"image outline width", [&] { s.image->outlineWidth = 8; }},
        {"image resized",
         [&] {
             // The corner radius is 40 by now, exactly half of the new height, so the short sides
             // become half circles.
             s.image->object().size = {260, 80};
         }},
        {"image moved",
         [&] {
             s.image->object().localPosition = {-40, 240, 0};
         }},
        {"button not interactable", [&] { s.button->interactable = false; }},
        {"button interactable", [&] { s.button->interactable = true; }},
        {"label text", [&] { s.text->text = "LEVEL 2"; }},
        {"label size", [&] { s.text->fontSize = 40; }},
        {"label colour", [&] { s.text->color = kRed; }},
        {"label bold", [&] { s.text->bold = true; }},
        {"label alignment", [&] { s.text->alignment = HorizontalAlign::Left; }},
        {"label vertical alignment", [&] { s.text->verticalAlignment = VerticalAlign::Top; }},
        {"label overflowing", [&] { s.text->text = "WIDER THAN IT"; }},
        {"label unwrapped", [&] { s.text->wrap = false; }},
        {"label shrunk", [&] { s.text->shrinkToFit = true; }},
        {"label spacing", [&] { s.text->lineSpacing = 1.5f; }},
        {"label hidden", [&] { s.text->object().SetActive(false); }},
        {"label shown", [&] { s.text->object().SetActive(true); }},
        {"slider value", [&] { s.slider->value = 0.8f; }},
        {"slider fill", [&] { s.slider->fillColor = kRed; }},
        {"slider handle", [&] { s.slider->handleColor = kBlue; }},
        {"slider without handle", [&] { s.slider->handleColor.reset(); }},
        {"scrollbar value", [&] { s.scrollbar->value = 0.2f; }},
        {"scrollbar size", [&] { s.scrollbar->size = 0.6f; }},
        {"scrollbar thickness", [&] { s.scrollbar->thickness = 16; }},
        {"scrollbar handle colour", [&] { s.scrollbar->handleColor = kRed; }},
        {"field text", [&] { s.field->text = "12"; }},
        {"field text colour", [&] { s.field->textColor = kBlue; }},
        {"field background", [&] { s.field->backgroundColor = kGreen; }},
        {"field see-through", [&] { s.field->backgroundColor.reset(); }},
        {"camera moved",
         [&] {
             s.camera->object().localPosition = {0.5f, 0, -10};
         }},
        {"camera zoomed", [&] { s.camera->orthographicSize = 6; }},
        {"background", [&] { s.camera->background = kWhite; }},
        {"canvas gone", [&] { s.canvas->SetActive(false); }},
        {"canvas back", [&] { s.canvas->SetActive(true); }},
    };
    s.Frame();
    s.Draw();
    // The starting pictures must agree, or each step after them would report a difference it did
    // not cause.
    ASSERT_EQ(s.Differing(), 0);
    for (const auto& [what, change] : steps) {
        // The frame runs before the change, not after it, so Render has to notice the new value by
        // itself, without an engine frame in between.
        s.Frame();
        change();
        FrameChange drawn = s.Draw();
        // Asked apart from the pixels: a step that the renderer takes for no change fails here,
        // even if the two pictures happen to match.
        EXPECT_TRUE(drawn.changed) << what;
        EXPECT_EQ(s.Differing(), 0) << what;
    }
}

TEST(DrawChanges, AFrameWithoutChangeDrawsNothingAndKeepsThePicture) {
    ChangesScene s;
    s.Frame();
    FrameChange first = s.Draw();
    // The renderer has no earlier picture to build on, so the first drawing covers the whole
    // surface.
    EXPECT_TRUE(first.whole);
    Color before = s.At(270, 480);
    // Frames still run between the drawings, so running one must not by itself count as a change.
    for (int i = 0; i < 3; ++i) {
        s.Frame();
        EXPECT_FALSE(s.Draw().changed);
    }
    EXPECT_EQ(s.At(270, 480), before);
    EXPECT_EQ(s.Differing(), 0);

    // A pressed button: only around it.
    Rect box = ScreenRectOf(s.image->object());
    // The middle of the image is also the middle of its button, as both share one object.
    s.Press({box.x + box.w / 2, box.y + box.h / 2});
    FrameChange pressed = s.Draw();
    ASSERT_TRUE(pressed.changed);
    EXPECT_FALSE(pressed.whole);
    EXPECT_EQ(s.Differing(), 0);
}

TEST(DrawChanges, ALabelsNewTextIsDrawnAroundItsGlyphsNotAcrossItsRectangle) {
    // A label as wide as the screen with an icon at its end, as the HUD's level label.
    ChangesScene s;
    // On this 540 pixel wide screen a unit is a pixel, so the label spans x 10 to 530 and the icon
    // 480 to 520, at the same height. Redrawing the label's rectangle would therefore take in the
    // icon.
    s.text->object().size = {520, 60};
    Object* icon = s.AddImage(s.canvas, kBlue, {40, 40}, {230, 300, 0});
    s.Frame();
    s.Draw();
    s.Frame();
    s.text->text = "LEVEL 12";
    FrameChange drawn = s.Draw();
    ASSERT_TRUE(drawn.changed);
    EXPECT_EQ(s.Differing(), 0);
    Rect iconBox = ScreenRectOf(*icon);
    // Comparing x alone is enough, because label and icon are centred on the same row: a box has
    // to end left of the icon or begin right of it.
    for (PixelBox b : drawn.boxes)
        EXPECT_TRUE(float(b.x + b.w) <= iconBox.x || iconBox.x + iconBox.w <= float(b.x))
            << "the box at x " << b.x << " to " << b.x + b.w << " takes in the icon";
}

TEST(DrawChanges, APictureCutThroughByAChangeIsDrawnInPartAsAWholeRedrawDrawsIt) {
    // A see-through picture stretched over the label and past it on both sides, and a plain
    // rectangle beside: a new text redraws part of each.
    ChangesScene s;
    // The picture spans x 73.3 to 473.3 and the label 150 to 390. The fractions put its edges
    // between pixels, where a partial redraw has to blend them exactly as a whole one does.
    Image* picture =
        s.AddImage(s.canvas, {1, 1, 1, 0.5f}, {400, 90}, {3.3f, 301.7f, 0})->GetComponent<Image>();
    picture->sprite = s.dir / "sprite.png";
    s.AddImage(s.canvas, {0, 0, 1, 0.4f}, {300, 20.5f}, {10.25f, 330.4f, 0});
    s.Frame();
    s.Draw();
    // The text first grows by a digit and then loses it, so the second change also has to clear
    // what the longer text covered.
    for (const char* text : {"LEVEL 12", "LEVEL 7"}) {
        s.Frame();
        s.text->text = text;
        FrameChange drawn = s.Draw();
        ASSERT_TRUE(drawn.changed);
        EXPECT_EQ(s.Differing(), 0) << text;
        Rect r = ScreenRectOf(picture->object());
        // A box that started at or left of 73.3 would reach the picture's left edge, which lies
        // well outside the label.
        for (PixelBox b : drawn.boxes)
            EXPECT_GT(float(b.x), r.x) << "the picture was drawn whole, not in part";
    }
}

TEST(DrawChanges, ManyScatteredChangesDrawnAsOneBoxTakeInWhatThatBoxCutsThrough) {
    // A row of small squares far apart, each changed in the same frame: more boxes than are
    // drawn apart, so one box around them all is drawn, and it cuts through a tall bar standing
    // in a gap of the row that no square's own box reaches.
    ChangesScene s;
    std::vector<Image*> squares;
    // Centres run from x 20 to 470 in steps of 50 pixels, so the first two squares cover 15 to 25
    // and 65 to 75, on rows 95 to 105.
    for (int i = 0; i < 10; ++i)
        squares.push_back(s.AddImage(s.canvas, kGreen, {10, 10}, {-250 + 50 * float(i), 380, 0})
                              ->GetComponent<Image>());
    // Covers x 35 to 55, between the first two squares, and rows 50 to 150. One box around the row
    // of squares would cross its middle without reaching its ends.
    Object* bar = s.AddImage(s.canvas, kBlue, {20, 100}, {-225, 380, 0});
    bar->GetComponent<Image>()->cornerRadius = 6;
    bar->GetComponent<Image>()->outline = kBlack;
    s.Frame();
    s.Draw();
    s.Frame();
    for (Image* square : squares) square->color = kRed;
    FrameChange drawn = s.Draw();
    ASSERT_TRUE(drawn.changed);
    EXPECT_EQ(s.Differing(), 0);
    Rect r = ScreenRectOf(*bar);
    // Rounded outwards, so that pixels the bar covers only in part count as part of it.
    PixelBox barBox{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.x + r.w)),
                    int(std::ceil(r.y + r.h))};  // right and bottom edges
    // A box may miss the bar or contain it entirely. One that spans rows 95 to 105 across the bar
    // does neither, so it would have to grow to rows 50 to 150 to pass.
    for (PixelBox b : drawn.boxes) {
        bool apart =
            b.x + b.w <= barBox.x || barBox.w <= b.x || b.y + b.h <= barBox.y || barBox.h <= b.y;
        bool around =
            b.x <= barBox.x && barBox.w <= b.x + b.w && b.y <= barBox.y && barBox.h <= b.y + b.h;
        EXPECT_TRUE(apart || around) << "the box (" << b.x << ", " << b.y << ", " << b.w << ", "
                                     << b.h << ") cuts through the bar";
    }
}

TEST(DrawChanges, ANewTargetIsDrawnWhole) {
    ChangesScene s;
    s.Frame();
    s.Draw();
    Surface other(540, 960);
    // Nothing in the scene has changed since the last drawing, but this surface does not hold that
    // picture, so the renderer cannot report an unchanged frame.
    FrameChange change = s.renderer.Render(s.engine, other);
    EXPECT_TRUE(change.whole);
    s.engine.screenWidth = 600;
    s.Frame();
    // The target is the same as before and only the screen grew. Render itself brings the surface
    // to the new width, which leaves no old picture to draw over.
    FrameChange resized = s.renderer.Render(s.engine, other);
    EXPECT_TRUE(resized.whole);
    EXPECT_EQ(other.width(), 600);
}

}  // namespace
}  // namespace rendertest
