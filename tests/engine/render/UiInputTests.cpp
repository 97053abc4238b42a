#include "RenderScene.h"

#include "engine/render/UiLayout.h"

using namespace rendertest;

namespace {
// A 540 x 960 canvas (one pixel per unit), so layout units and pixels agree: canvas (x, y) is
// pixel (270 + x, 480 - y).
struct UiScene : RenderScene {
    Object* canvas = AddCanvas();

    Button* AddButton(Vec3 at, Vec2 size, int* clicks, std::string name = "Button") {
        Object* o = AddImage(canvas, kWhite, size, at);
        o->name = std::move(name);
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};
}  // namespace

TEST(UiButtons, ClickOnlyWhenPressedAndReleasedOverAnInteractableButton) {
    struct Case {
        const char* what;
        Vec2 press, release;
        bool interactable;
        int clicks;
    };
    const Case cases[] = {
        {"press and release over it", {270, 480}, {290, 470}, true, 1},
        {"released elsewhere", {270, 480}, {270, 700}, true, 0},
        {"pressed elsewhere", {270, 700}, {270, 480}, true, 0},
        {"not interactable", {270, 480}, {270, 480}, false, 0},
    };
    for (const Case& c : cases) {
        UiScene s;
        int clicks = 0;
        Button* b = s.AddButton({}, {200, 80}, &clicks);
        b->interactable = c.interactable;
        s.Press(c.press);
        s.Move(c.release);
        s.Release(c.release);
        s.Frame();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST(UiButtons, TheTopMostButtonTakesThePressAndLabelsLetItThrough) {
    UiScene s;
    int under = 0, over = 0, side = 0;
    s.AddButton({}, {200, 80}, &under);
    Button* top = s.AddButton({50, 0, 0}, {200, 80}, &over);  // later sibling: drawn on top
    Object* label = s.engine.CreateObject("Label", &top->object());
    label->size = {200, 80};
    label->AddComponent<Text>()->text = "Play";
    Object* front = s.AddCanvas(0, 5);  // a canvas drawn over the first one
    Object* cover = s.AddImage(front, kWhite, {100, 100}, {-200, 0, 0});
    cover->AddComponent<Button>()->onClick.AddListener([&side] { ++side; });

    s.Click({300, 480});  // where both buttons overlap, on the label
    s.Click({190, 480});  // only the lower button
    s.Click({70, 480});   // the front canvas
    s.Frame();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(s.ui.HitTest({300, 480}), &top->object()) << "the label is not a raycast target";
    EXPECT_EQ(s.ui.HitTest({10, 10}), nullptr);
}

TEST(UiButtons, PressedButtonsLookDarkerAndSmallerWhileHeld) {
    UiScene s;
    int clicks = 0;
    Button* b = s.AddButton({}, {200, 100}, &clicks);
    b->GetComponent<Image>()->color = kRed;
    s.Frame();
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(270, 480), kRed));
    EXPECT_TRUE(ColorNear(s.At(172, 480), kRed));

    s.Press({270, 480});
    s.Render();
    EXPECT_TRUE(b->IsPressed());
    EXPECT_TRUE(ColorNear(s.At(270, 480), {0.78f, 0, 0, 1}));
    EXPECT_TRUE(ColorNear(s.At(172, 480), kWhite)) << "shrunk by 5%";

    s.Move({270, 800});  // still held, but off the button
    s.Render();
    EXPECT_FALSE(b->IsPressed());
    EXPECT_TRUE(ColorNear(s.At(270, 480), kRed));

    b->interactable = false;
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(270, 480), {0.89f, 0.5f, 0.5f, 1})) << "faded over white";
}

TEST(UiSliders, PressingAndDraggingSetsTheValueWhileInteractable) {
    UiScene s;
    Object* bar = s.engine.CreateObject("Slider", s.canvas);
    bar->size = {400, 40};  // x 70..470 on screen; the handle keeps the track 20 in from each end
    auto* slider = bar->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->value = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });

    s.Press({90, 480});
    EXPECT_FLOAT_EQ(slider->value, 10);
    s.Move({270, 470});
    EXPECT_NEAR(slider->value, 15, 1e-4f);
    s.Move({600, 300});  // past the end, and off the bar: still dragging
    EXPECT_FLOAT_EQ(slider->value, 20);
    s.Release({600, 300});
    s.Move({270, 480});
    EXPECT_FLOAT_EQ(slider->value, 20) << "a released slider stays put";
    ASSERT_EQ(seen.size(), 2u) << "pressing at the current value does not notify";
    EXPECT_NEAR(seen[0], 15, 1e-4f);

    slider->interactable = false;
    s.Press({270, 480});
    s.Release({270, 480});
    EXPECT_FLOAT_EQ(slider->value, 20);
}

TEST(UiInputFields, TakeTypedTextWhenFocusedAndEndTheEditOnEnterOrFocusLoss) {
    UiScene s;
    Object* box = s.engine.CreateObject("Field", s.canvas);
    box->size = {300, 60};
    auto* field = box->AddComponent<InputField>();
    field->characterLimit = 6;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&ended](const std::string& t) { ended.push_back(t); });

    s.input.BeginFrame();
    s.input.TypeText("ignored");
    s.engine.Step(kFrame);
    EXPECT_EQ(field->text, "") << "an unfocused field takes nothing";

    s.Click({270, 480});
    EXPECT_TRUE(field->isFocused());
    s.input.BeginFrame();
    s.input.TypeText("héllo wörld");
    s.engine.Step(kFrame);
    EXPECT_EQ(field->text, "héllo ") << "six characters";
    s.input.BeginFrame();
    s.input.Backspace();
    s.input.Backspace();
    s.engine.Step(kFrame);
    EXPECT_EQ(field->text, "héll");
    s.Render();
    int focusedDark = s.DarkPixelsIn(ScreenRectOf(*box));

    s.input.BeginFrame();
    s.input.Submit();
    s.engine.Step(kFrame);
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended, std::vector<std::string>{"héll"});
    s.Render();
    EXPECT_LT(s.DarkPixelsIn(ScreenRectOf(*box)), focusedDark) << "the caret is gone";

    field->digitsOnly = true;
    field->text = "";
    s.Click({270, 480});
    s.input.BeginFrame();
    s.input.TypeText("1a2-3");
    s.engine.Step(kFrame);
    EXPECT_EQ(field->text, "123");
    s.Click({270, 900});  // elsewhere: focus is lost
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.back(), "123");
}

TEST(UiScrollViews, ScrollByWheelAndDragWithinTheContentAndClipIt) {
    UiScene s;
    Object* view = s.engine.CreateObject("View", s.canvas);
    view->size = {200, 200};  // pixels (170, 380) to (370, 580)
    auto* scroll = view->AddComponent<ScrollRect>();
    Object* content = s.engine.CreateObject("Content", view);
    content->size = {200, 600};
    content->anchor = content->pivot = {0.5f, 1};  // hangs from the viewport's top
    scroll->content = content;
    int clicks = 0;
    // A button 250 units down the content: below the viewport until scrolled.
    Object* item = s.AddImage(content, kRed, {200, 50}, {0, -250, 0}, {0.5f, 1}, {0.5f, 1});
    item->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    s.Frame();
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(270, 650), kWhite)) << "clipped below the viewport";
    EXPECT_EQ(s.ui.HitTest({270, 650}), nullptr);

    s.input.BeginFrame();
    s.input.PointerMove({270, 480});
    s.input.Wheel(-2);  // down two steps of 40
    s.engine.Step(kFrame);
    EXPECT_NEAR(content->localPosition.y, 80, 1e-3f);
    s.input.BeginFrame();
    s.input.Wheel(3);  // back up, stopping at the top
    s.engine.Step(kFrame);
    EXPECT_NEAR(content->localPosition.y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    s.Press({270, 560});
    s.Move({270, 500});
    s.Move({270, 460});  // dragged up 100 pixels
    EXPECT_NEAR(content->localPosition.y, 100, 1e-3f);
    s.Move({270, 100});
    EXPECT_NEAR(content->localPosition.y, 400, 1e-3f) << "stops at the content's bottom";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    s.Release({270, 100});

    scroll->SetVerticalNormalizedPosition(1);
    scroll->ScrollBy(200);  // the item now spans pixels 430..480
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(270, 455), kRed));
    s.Press({270, 455});
    s.Move({270, 400});  // a drag, not a click
    s.Release({270, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->localPosition.y, 255, 1e-3f);
    s.Click({270, 400});  // the item is now at 375..425
    EXPECT_EQ(clicks, 1);
}

TEST(UiScrollViews, ACullingViewSkipsTheRowsOutOfViewWholeAndKeepsTheOnesInView) {
    UiScene s;
    Object* view = s.engine.CreateObject("View", s.canvas);
    view->size = {200, 200};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->cullContentChildren = true;
    Object* content = s.engine.CreateObject("Content", view);
    content->size = {200, 5000};
    content->anchor = content->pivot = {0.5f, 1};
    scroll->content = content;
    for (int i = 0; i < 100; ++i) {  // rows of 50, each with a label inside it
        Object* row =
            s.AddImage(content, kRed, {200, 50}, {0, -50.0f * float(i), 0}, {0.5f, 1}, {0.5f, 1});
        row->name = "Row" + std::to_string(i);
        s.engine.CreateObject("Label", row)->size = {200, 50};
    }
    s.Frame();
    scroll->ScrollBy(1000);  // rows 20 to 23 in view
    std::vector<std::string> walked;
    engine::WalkCanvas(*s.canvas->GetComponent<Canvas>(), {540, 960}, [&](engine::UiNode& node) {
        if (node.object->name.rfind("Row", 0) == 0) walked.push_back(node.object->name);
        return true;
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"Row20", "Row21", "Row22", "Row23"}));
    s.Render();
    EXPECT_TRUE(ColorNear(s.At(270, 400), kRed)) << "the rows in view are drawn";
    int clicks = 0;
    content->Find("Row21")->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    s.Click({270, 455});  // row 21 spans pixels 430..480
    EXPECT_EQ(clicks, 1);
}

TEST(UiSystem, ReportsScreenPointsAndWhetherThePointerIsOverTheInterface) {
    UiScene s;
    s.AddCamera();
    int clicks = 0;
    Button* b = s.AddButton({100, -200, 0}, {80, 40}, &clicks);
    Object* world = s.engine.CreateObject("Thing");
    world->localPosition = {1, 2, 0};
    s.Frame();
    auto p = s.ui.ScreenPointOf(b->object());
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 370, 1e-3f);
    EXPECT_NEAR(p->y, 680, 1e-3f);
    auto w = s.ui.ScreenPointOf(*world);
    ASSERT_TRUE(w.has_value());
    EXPECT_NEAR(w->x, 370, 1e-3f);
    EXPECT_NEAR(w->y, 280, 1e-3f);

    world->localPosition = {10, 0, 0};
    EXPECT_FALSE(s.ui.ScreenPointOf(*world).has_value()) << "off screen";
    b->object().SetActive(false);
    EXPECT_FALSE(s.ui.ScreenPointOf(b->object()).has_value()) << "inactive";
    b->object().SetActive(true);

    s.Move(*p);
    EXPECT_TRUE(s.ui.pointerOverUi());
    s.Move({10, 10});
    EXPECT_FALSE(s.ui.pointerOverUi());
    s.Click(*s.ui.ScreenPointOf(b->object()));
    EXPECT_EQ(clicks, 1);
}

TEST(UiSystem, ListenersMayDestroyTheirOwnWidgets) {
    UiScene s;
    int clicks = 0;
    Button* b = s.AddButton({0, 200, 0}, {200, 80}, &clicks);
    b->onClick.AddListener([&s, b] { s.engine.DestroyImmediate(&b->object()); });
    b->onClick.AddListener([&clicks] { ++clicks; });  // still runs after the destruction
    Object* box = s.engine.CreateObject("Field", s.canvas);
    box->size = {300, 60};
    auto* field = box->AddComponent<InputField>();
    std::string ended;
    field->onValueChanged.AddListener(
        [&s, box](const std::string&) { s.engine.DestroyImmediate(box); });
    field->onValueChanged.AddListener([&ended](const std::string& t) { ended = t; });

    s.Click({270, 280});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(s.engine.Find("Button"), nullptr);
    s.Click({270, 480});
    s.input.BeginFrame();
    s.input.TypeText("ab");
    s.input.Backspace();
    s.input.Submit();
    s.engine.Step(kFrame);
    EXPECT_EQ(ended, "ab");
    EXPECT_EQ(s.engine.Find("Field"), nullptr);
    EXPECT_EQ(s.ui.focusedField(), nullptr);
    s.Frame();
}
