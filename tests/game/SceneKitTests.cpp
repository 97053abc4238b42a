// The scene builders' checked lookup and button wire: a control that is missing or has changed is
// an error when the scene is built, never a null dereference or a press on a destroyed target.
#include <gtest/gtest.h>

#include "PlayHarness.h"
#include "engine/log/Log.h"
#include "engine/render/Widgets.h"
#include "shell/MainScreen.h"
#include "shell/ScreenKit.h"

namespace {

using engine::log::LogCapture;
using spdlog::level::err;

class Presses : public engine::Behaviour<Presses> {
public:
    int* count = nullptr;
    void Press() { ++*count; }
};

TEST(SceneKit, AMissingChildIsAnErrorNamingItAndItsParent) {
    engine::Engine e;
    engine::Object* panel = e.CreateObject("Setting");
    engine::Object* back = e.CreateObject("BtnBack", panel);
    LogCapture log;

    EXPECT_EQ(Vorlicket::FindChild(*panel, "BtnBack"), back);
    EXPECT_EQ(log.Count(err), 0);
    EXPECT_EQ(Vorlicket::FindChild(*panel, "BtnReturn"), nullptr);
    EXPECT_TRUE(log.Contains(err, "'Setting' has no child 'BtnReturn'"));
}

TEST(SceneKit, AWireWithoutAButtonIsAnErrorAndWiresNothing) {
    engine::Engine e;
    engine::Object* label = e.CreateObject("Label");
    LogCapture log;
    bool pressed = false;

    EXPECT_FALSE(Vorlicket::onClick(label, [&] { pressed = true; }));
    EXPECT_TRUE(log.Contains(err, "'Label' has no Button"));
    log.Clear();
    EXPECT_FALSE(Vorlicket::onClick(nullptr, [&] { pressed = true; }))
        << "a failed lookup's nullptr";
    EXPECT_EQ(log.Count(err), 1);
    EXPECT_FALSE(pressed);
}

TEST(SceneKit, AWiredPressReachesItsTargetUntilTheTargetIsDestroyed) {
    engine::Engine e;
    engine::Object* button = e.CreateObject("BtnJump");
    auto* b = button->AddComponent<engine::Button>();
    auto* target = e.CreateObject("Hack")->AddComponent<Presses>();
    int presses = 0;
    target->count = &presses;
    ASSERT_TRUE(Vorlicket::onClick(button, target, &Presses::Press));

    b->onClick.Invoke();
    EXPECT_EQ(presses, 1);
    e.DestroyImmediate(&target->object());
    b->onClick.Invoke();
    EXPECT_EQ(presses, 1) << "a destroyed target reads as absent";
}

// Every control of the screens is found and wired: building them logs no wiring error.
TEST(SceneKit, TheScreensBuildWithoutAMissingControl) {
    LogCapture log;
    {
        playtest::PlayHarness play;
        EXPECT_TRUE(play.Click("BtnLevelSelection"));  // the grid is looked up when first opened
    }
    engine::Game main(engine::Platform::CreateForTests(),
                      {[](engine::Engine& e) { Vorlicket::BuildMainScreen(e, ""); }});
    main.Boot(0);
    main.Frame(engine::Game::kHeadlessFrame);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("has no child"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("not wired"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("nothing is wired"), std::string::npos) << line.text;
    }
}

}  // namespace
