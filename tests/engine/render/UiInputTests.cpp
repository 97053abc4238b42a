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
    s.Move({270, 400});                              // a drag, not a click
    for (int i = 0; i < 8; ++i) s.Move({270, 400});  // held still before lifting: no coasting
    s.Release({270, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->localPosition.y, 255, 1e-3f);
    s.Click({270, 400});  // the item is now at 375..425
    EXPECT_EQ(clicks, 1);
}

namespace {
// A 200 x 200 scroll view in the canvas's middle (pixels 170..370 by 380..580) over a content of
// the given height hanging from the viewport's top, optionally with a row button every 50 units.
struct ScrollScene : UiScene {
    Object* view = engine.CreateObject("View", canvas);
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    Object* content = engine.CreateObject("Content", view);
    int clicks = 0;

    explicit ScrollScene(float height, bool rows = false) {
        view->size = {200, 200};
        content->size = {200, height};
        content->anchor = content->pivot = {0.5f, 1};
        scroll->content = content;
        for (int i = 0; rows && i < int(height / 50); ++i) {
            Object* row =
                AddImage(content, kRed, {200, 48}, {0, -50.0f * float(i), 0}, {0.5f, 1}, {0.5f, 1});
            row->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        }
        Frame();
    }
    float y() const { return content->localPosition.y; }
    // Presses at pixel (270, fromY), moves `step` pixels up per frame for `steps` frames, holds
    // still for `hold` frames and lifts.
    void Drag(float fromY, float step, int steps, int hold = 0) {
        Press({270, fromY});
        float at = fromY;
        for (int i = 0; i < steps; ++i) Move({270, at -= step});
        for (int i = 0; i < hold; ++i) Move({270, at});
        Release({270, at});
    }
    // Frames of `seconds` until the content rests, at most `limit`; the content must never move
    // back or past the end on the way.
    int CoastToRest(int limit, float seconds = kFrame) {
        for (int frames = 0; frames < limit; ++frames) {
            if (!scroll->IsCoasting()) return frames;
            float before = y();
            input.BeginFrame();
            engine.Step(seconds);
            EXPECT_GE(y(), before);
            EXPECT_LE(y(), content->size.y - view->size.y);
        }
        return limit;
    }
};
}  // namespace

TEST(UiScrollViews, ACullingViewSkipsTheRowsOutOfViewWholeAndKeepsTheOnesInView) {
    ScrollScene s(5000);
    s.scroll->cullContentChildren = true;
    Object* content = s.content;
    ScrollRect* scroll = s.scroll;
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

TEST(UiScrollViews, ACullingViewLooksOnlyNearTheViewportAndFollowsRowsThatMove) {
    // The walk finds the rows in view through an index of where the content's children lie;
    // rows out of order, and a row moved without any change of the tree, are still found.
    struct Case {
        const char* name;
        bool reversed;  // rows in sibling order bottom to top
        std::vector<std::string> inView;
    };
    for (const Case& c : {Case{"top to bottom", false, {"Row20", "Row21", "Row22", "Row23"}},
                          Case{"bottom to top", true, {"Row23", "Row22", "Row21", "Row20"}}}) {
        SCOPED_TRACE(c.name);
        ScrollScene s(50000);
        s.scroll->cullContentChildren = true;
        Object *view = s.view, *content = s.content;
        ScrollRect* scroll = s.scroll;
        for (int k = 0; k < 1000; ++k) {
            int i = c.reversed ? 999 - k : k;
            Object* row = s.AddImage(content, kRed, {200, 50}, {0, -50.0f * float(i), 0}, {0.5f, 1},
                                     {0.5f, 1});
            row->name = "Row" + std::to_string(i);
        }
        s.Frame();
        scroll->ScrollBy(1000);  // rows 20 to 23 in view
        auto walked = [&] {
            std::vector<std::string> out;
            engine::WalkCanvas(*s.canvas->GetComponent<Canvas>(), {540, 960},
                               [&](engine::UiNode& node) {
                                   if (node.object->name.rfind("Row", 0) == 0)
                                       out.push_back(node.object->name);
                                   return true;
                               });
            return out;
        };
        EXPECT_EQ(walked(), c.inView);
        engine::Affine toPixels = engine::UiToPixels(*content, {540, 960});
        auto range =
            engine::detail::CulledChildren(*content, toPixels, engine::ScreenRectOf(*view));
        if (!c.reversed) {
            EXPECT_LE(range.end - range.first, 8u) << "only the rows near the viewport";
        }

        // Row 25, just below the viewport, moves up into it; nothing else changes.
        content->Find("Row25")->localPosition.y += 150;
        std::vector<std::string> moved = c.inView;
        moved.insert(c.reversed ? moved.begin() : moved.end(), "Row25");
        EXPECT_EQ(walked(), moved) << "moved into view";
        content->Find("Row21")->localPosition.y -= 5000;
        std::erase(moved, "Row21");
        EXPECT_EQ(walked(), moved) << "moved out of view";
    }
}

TEST(UiScrollViews, AFlickCoastsOnAtAnyFrameRateThenRests) {
    // Three frames of 40 pixels up, released: 120 units dragged.
    std::vector<float> rests;
    for (float frame : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
        ScrollScene s(20000);
        s.Drag(560, 40, 3);
        EXPECT_GT(s.scroll->velocity(), 1000) << "the drag's speed carries on";
        int frames = s.CoastToRest(int(6 / frame), frame);
        EXPECT_LT(float(frames) * frame, 4) << "rests within a few seconds";
        EXPECT_GT(s.y(), 4 * 120) << "a flick travels much further than the drag";
        s.Frame();
        rests.push_back(s.y());
    }
    // The same flick ends in the same place whatever the frame length (the last few units of
    // coasting are cut off below the stopping speed).
    EXPECT_NEAR(rests[0], rests[1], 10);
    EXPECT_NEAR(rests[2], rests[1], 10);

    ScrollScene shortList(800);  // 600 units of scrolling
    shortList.Drag(560, 60, 3);
    EXPECT_LT(shortList.CoastToRest(60), 60) << "stops on reaching the end";
    EXPECT_FLOAT_EQ(shortList.y(), 600);
    EXPECT_FLOAT_EQ(shortList.scroll->verticalNormalizedPosition(), 0);
}

TEST(UiScrollViews, OnlyTheDragsLastTenthOfASecondSetsTheSpeed) {
    struct Case {
        const char* what;
        float step;
        int steps, hold;
        bool coasts;
    };
    const Case cases[] = {
        {"a slow drag held still before lifting", 2, 40, 8, false},
        {"a fast drag held still before lifting", 40, 3, 8, false},
        {"a slow drag lifted while moving", 2, 40, 0, true},
    };
    for (const Case& c : cases) {
        ScrollScene s(20000);
        s.Drag(560, c.step, c.steps, c.hold);
        float released = s.y();
        // The release's own frame already coasts a little.
        EXPECT_NEAR(released, c.step * float(c.steps), c.coasts ? 5 : 1e-3f) << c.what;
        EXPECT_EQ(s.scroll->IsCoasting(), c.coasts) << c.what;
        for (int i = 0; i < 120; ++i) s.Frame();
        EXPECT_EQ(s.y() > released + 1, c.coasts) << c.what;
    }
}

TEST(UiScrollViews, FlicksWhileCoastingAddUpAndAFlickBackStartsAfresh) {
    ScrollScene s(40000);
    s.Drag(560, 40, 3);
    float one = s.scroll->velocity();
    for (int i = 0; i < 10; ++i) s.Frame();
    ASSERT_TRUE(s.scroll->IsCoasting());
    s.Drag(560, 40, 3);  // the same flick again, on the coasting content
    EXPECT_GT(s.scroll->velocity(), 1.5f * one);
    s.Drag(400, -40, 3);  // the same flick the other way
    EXPECT_NEAR(s.scroll->velocity(), -one, 1);
}

TEST(UiScrollViews, APressStopsAFlingAtOnceAndDoesNotClick) {
    ScrollScene s(20000, true);
    s.Drag(560, 40, 3);
    for (int i = 0; i < 10; ++i) s.Frame();
    ASSERT_TRUE(s.scroll->IsCoasting());
    float caught = s.y();
    s.Press({270, 480});
    EXPECT_FLOAT_EQ(s.y(), caught) << "stopped on the press's frame";
    EXPECT_FALSE(s.scroll->IsCoasting());
    s.Release({270, 480});
    for (int i = 0; i < 30; ++i) s.Frame();
    EXPECT_FLOAT_EQ(s.y(), caught);
    EXPECT_EQ(s.clicks, 0) << "the press caught the list, it did not pick a row";
    s.Click({270, 480});
    EXPECT_EQ(s.clicks, 1) << "at rest, a tap picks the row under it";
}

TEST(UiScrollbars, TheHandleFollowsThePointerAndTheContentFollowsTheHandle) {
    ScrollScene s(2000);  // 1800 units of scrolling
    // The bar right of the view, 44 wide, 200 tall: local y -100..100 is pixel y 580..380.
    Object* barObject = s.engine.CreateObject("Bar", s.canvas);
    barObject->size = {44, 200};
    barObject->localPosition = {130, 0, 0};
    auto* bar = barObject->AddComponent<Scrollbar>();
    s.scroll->verticalScrollbar = bar;
    s.Frame();
    EXPECT_FLOAT_EQ(bar->size, 0.1f);
    EXPECT_FLOAT_EQ(bar->value, 1);
    Scrollbar::Span handle = bar->HandleSpan();  // the 60-unit minimum, not 20
    EXPECT_FLOAT_EQ(handle.top, 100);
    EXPECT_FLOAT_EQ(handle.bottom, 40);

    s.Press({400, 390});  // on the handle, 10 below its top
    s.Move({400, 460});   // 70 down: the handle's top at 30, halfway along its 140 of travel
    EXPECT_NEAR(bar->HandleSpan().top, 30, 1e-3f) << "the handle stays under the pointer";
    EXPECT_NEAR(s.y(), 900, 0.05f);
    s.Move({400, 900});  // far past the bottom
    EXPECT_NEAR(s.y(), 1800, 0.05f);
    EXPECT_FLOAT_EQ(bar->value, 0);
    s.Release({400, 900});
    for (int i = 0; i < 30; ++i) s.Frame();
    EXPECT_NEAR(s.y(), 1800, 0.05f) << "the bar leaves no speed behind";

    s.Press({400, 480});  // the track's middle, above the handle: the handle centres there
    EXPECT_NEAR(bar->HandleSpan().top, 30, 1e-3f);
    EXPECT_NEAR(s.y(), 900, 0.05f);
    s.Move({400, 410});  // and drags on from there
    EXPECT_NEAR(bar->HandleSpan().top, 100, 1e-3f);
    EXPECT_NEAR(s.y(), 0, 0.05f);
    s.Release({400, 410});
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
