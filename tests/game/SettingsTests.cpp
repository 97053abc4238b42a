// Leaving the level for the settings and coming back, through the HUD's buttons.
#include "PlayHarness.h"

#include "shell/Confetti.h"
#include "shell/MainUI.h"

using namespace playtest;

TEST(Settings, OpeningStopsTheTimerClearsTheStrokeAndTheCelebration) {
    PlayHarness h;
    h.Press({-2.5f, -4});  // a tap off the picture leaves its stroke
    h.Release({-2.5f, -4});
    h.Frames(30);
    // Both a stroke and a nonzero timer must exist before the click; otherwise the checks that
    // follow would pass without the settings having cleared anything.
    ASSERT_TRUE(h.drawer().currentLine);
    ASSERT_GT(h.mgr().timeCheckLog, 0);
    ASSERT_TRUE(h.Click("BtnSetting"));
    EXPECT_TRUE(h.engine().Find("Setting")) << "the panel is shown";
    EXPECT_FALSE(h.mgr().istime);
    EXPECT_EQ(h.mgr().timeCheckLog, 0);
    EXPECT_FALSE(h.drawer().currentLine) << "the stroke is cleared";
    EXPECT_FALSE(Vorlicket::MainUI::Ins->object().activeSelf()) << "the HUD is hidden";
    EXPECT_FALSE(h.drawer().object().activeSelf()) << "no drawing behind the settings";

    ASSERT_TRUE(h.Click("BtnBack"));
    EXPECT_FALSE(h.engine().Find("Setting"));
    EXPECT_TRUE(Vorlicket::MainUI::Ins->object().activeSelf());
    EXPECT_TRUE(h.drawer().object().activeSelf());
    // Thirty frames were enough to move the timer above zero at the start of the test, so sixty
    // would show one that had started again.
    h.Frames(60);
    EXPECT_EQ(h.mgr().timeCheckLog, 0) << "returning does not restart the timer";
    h.Stroke(TopSide());
    EXPECT_EQ(h.mgr()._level, 2);
    EXPECT_EQ(h.checker().timeLogLine, 0) << "the solve logs 0 seconds";

    // The solve just made this confetti. Checking for it first gives the later null check its
    // meaning: the object existed, and opening the settings removed it.
    ASSERT_NE(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr);
    ASSERT_TRUE(h.Click("BtnSetting"));
    EXPECT_EQ(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr)
        << "the celebration goes at once";
}
