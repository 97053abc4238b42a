// The update panel in play: the version check 2 s after the play scene loads, the announced
// version on the panel, drawing off while it is up and back after its button, which opens the
// store page; and the panel that hides at the first press.
#include <string>

#include "ServicesPlay.h"
#include "services/PopupUpdate.h"

using namespace playtest;
using Vorlicket::PopupUpdate;

namespace {

// The whole address expected from the button. Its beginning must stay equal to the storeHost set
// in the button test.
constexpr const char* kStorePage =
    "https://store.example.com/store/apps/details?id=com.example.app";

// Captures the version by value because the returned function runs after this one has ended. The
// cast relies on the harness's device being a FakeDevice.
ServicesPlay::SetUpPlatform Installed(std::string version) {
    return [version](engine::Platform& p) {
        static_cast<engine::FakeDevice&>(*p.device).version = version;
    };
}

// Serves both as the starting configuration given to ServicesPlay and as the later one given to
// Arrives.
std::function<void(DataRemote&)> Announced(float version) {
    return [version](DataRemote& d) { d.version_Adr = version; };
}

PopupUpdate& Popup(ServicesPlay& play) {
    // The panel's object is inactive until the check shows it, hence the `true`, which includes
    // inactive objects. Searching on each call also finds the new panel after the scene is loaded
    // again.
    return *play.h.engine().FindObjectOfType<PopupUpdate>(true);
}

// Steps until the panel is up or `seconds` since the scene loaded have passed.
bool ShownBy(ServicesPlay& play, double seconds) {
    // The limit counts from the scene load, not from this call: after 2.5 s of play, a limit of 6
    // steps only 3.5 s more. Once the limit has passed, no frame is stepped.
    while (!Popup(play).object().activeSelf() && play.h.engine().time.timeSinceLevelLoad < seconds)
        play.h.Frames(1);
    return Popup(play).object().activeSelf();
}

}  // namespace

TEST(UpdatePrompt, AnOlderInstallSeesThePanelTwoSecondsAfterTheSceneLoads) {
    struct Case {
        const char* installed;
        float announced;
        bool shown;
    };
    // Only a lower installed version brings the panel up; an equal or higher one does not. "0.1.0"
    // is not a decimal number, so it logs a warning and shows nothing.
    for (Case c : {Case{"1.5", 1.5f, false}, Case{"1.5", 1.6f, true}, Case{"1.6", 1.5f, false},
                   Case{"0.1.0", 1.6f, false}}) {
        SCOPED_TRACE(testing::Message() << c.installed << " vs " << c.announced);
        ServicesPlay play(Announced(c.announced), {}, Installed(c.installed));
        EXPECT_FALSE(Popup(play).object().activeSelf());
        EXPECT_EQ(ShownBy(play, 4), c.shown);
        if (c.shown) {
            const double at = play.h.engine().time.timeSinceLevelLoad;
            EXPECT_GE(at, 2.0 - 1e-6);
            // The panel must appear on the first frame at or after two seconds, so it may be late
            // by less than one frame.
            EXPECT_LT(at, 2.0 + engine::Game::kHeadlessFrame);
            play.h.Frames(1);  // the shown panel's first frame fills the label
            EXPECT_EQ(Popup(play).txtversion->text, "Version 1.6");
            EXPECT_TRUE(play.log.Contains("Check version"));
        }
        const bool number = std::string(c.installed) != "0.1.0";
        EXPECT_EQ(play.log.Contains(spdlog::level::warn, "is not a decimal number"), !number);
        EXPECT_EQ(play.log.Contains(std::string("installed version ") + c.installed), number);
    }
}

TEST(UpdatePrompt, AConfigurationAfterTheCheckWaitsForTheNextLoadOfTheScene) {
    ServicesPlay play({}, {}, Installed("1.5"));
    // Passes the two-second check while the default configuration is still current.
    play.Seconds(2.5);
    RemoteRecord::Arrives(Announced(2));
    // The facade takes the new version at once; only the panel has to wait for another load.
    EXPECT_FLOAT_EQ(play.facade().version_Adr, 2);
    EXPECT_FALSE(ShownBy(play, 6));
    // The load sets timeSinceLevelLoad back. At the 6 s reached above, ShownBy with a limit of 3
    // would return without stepping.
    play.h.engine().LoadScene(0);
    play.h.Frames(1);
    EXPECT_TRUE(ShownBy(play, 3));
    play.h.Frames(1);
    EXPECT_EQ(Popup(play).txtversion->text, "Version 2");
}

TEST(UpdatePrompt, NoStrokeWhileItIsUpAndItsButtonOpensTheStoreAndGivesDrawingBack) {
    ServicesPlay play(Announced(1.6f), {}, Installed("1.5"));
    play.facade().settings.storeHost = "https://store.example.com";
    ASSERT_TRUE(ShownBy(play, 3));
    engine::Object& drawLine = play.h.drawer().object();
    engine::Object& lineTemplate = *play.h.drawer().lineTemplate.Get();
    EXPECT_FALSE(drawLine.activeSelf());
    EXPECT_FALSE(lineTemplate.activeSelf());
    play.h.Stroke(TopSide());
    EXPECT_FALSE(play.h.drawer()._levelComplete) << "solved behind the update panel";

    ASSERT_TRUE(play.h.Click("BtnUpdate"));
    EXPECT_EQ(play.device().openedUrls, std::vector<std::string>{kStorePage});
    EXPECT_FALSE(Popup(play).object().activeSelf());
    EXPECT_TRUE(drawLine.activeSelf());
    EXPECT_TRUE(lineTemplate.activeSelf());
    // The same stroke that failed behind the panel now solves, so it was the panel that blocked
    // it.
    EXPECT_TRUE(play.Solve());
    // The installed version is still the older one, so a second check would bring the panel back
    // within this time.
    EXPECT_FALSE(ShownBy(play, 8)) << "checked once per load of the scene";
}

namespace {
// Shows `target` on the frame the pointer goes down, before the target's own step.
class ShowOnPress : public engine::Behaviour<ShowOnPress> {
public:
    // While this is empty, a press shows nothing.
    engine::Ref<engine::Object> target;

protected:
    void Update() override {
        if (engine().input().GetPointerDown() && target) target->SetActive(true);
    }
};
}  // namespace

TEST(UpdatePrompt, TheSimplePanelHidesAtTheFirstPressAfterItIsShown) {
    PlayHarness h;
    // The shower's step has to come before the panel's, so that the panel is already active when
    // it meets the press that showed it.
    auto* shower = h.engine().CreateObject("Shower")->AddComponent<ShowOnPress>();
    engine::Object* panel = h.engine().CreateObject("UpdatePanel");
    panel->AddComponent<Vorlicket::UpdatePanel>();
    h.Frames(3);
    EXPECT_TRUE(panel->activeSelf()) << "no press yet";
    h.Press({0, -3});
    EXPECT_FALSE(panel->activeSelf());
    h.Release({0, -3});

    shower->target = panel;
    h.Press({0, -3});
    EXPECT_TRUE(panel->activeSelf()) << "shown by this very press";
    h.Release({0, -3});
    h.Frames(2);
    EXPECT_TRUE(panel->activeSelf());
    // Takes the shower out of the last press, leaving the panel's own handling to decide the
    // result.
    shower->target.Reset();
    h.Press({0, -3});
    EXPECT_FALSE(panel->activeSelf());
}
