// The testers' hidden level-jump panel: its tap code and the jump.
#include "PlayHarness.h"

#include "shell/Hack.h"
#include "shell/MainUI.h"

using namespace playtest;
using Vorlicket::Hack;

namespace {
// Opens the hidden panel by tapping fixed points of the play scene, then jumps by typing a level
// and calling CheckHackLock. Taps on kHack add to index_hack; a tap on kTurnHack opens the panel
// once the count is high enough, and reaching the reset count closes it and starts the count
// again. The tests read the needed numbers from tapCode, so they follow a change of the code.
// Hack::instance belongs to the running game, so a PlayHarness must exist before it is used.
const Vec2 kHack{0, 4.27f};            // over the level label
const Vec2 kTurnHack{-2.55f, -4.75f};  // the bottom-left corner
const Vec2 kNothing{2.5f, -1};

// Press and release are both sent for each tap, as the turn tap acts on its release.
void Tap(PlayHarness& h, Vec2 at, int times = 1) {
    for (int i = 0; i < times; ++i) {
        h.Press(at);
        h.Release(at);
    }
}

bool PanelOpen() {
    return Hack::instance->hack->activeSelf();
}
}  // namespace

TEST(Hack, OpensOnTheReleaseOfTheTurnTapAfterEnoughTaps) {
    PlayHarness h;
    // The number of kHack taps from which the turn tap opens the panel.
    const int first = Hack::instance->tapCode.first;
    Tap(h, kHack, first);
    EXPECT_FALSE(PanelOpen());
    h.Press(kTurnHack);
    EXPECT_FALSE(PanelOpen()) << "not on the press";
    h.Release(kTurnHack);
    EXPECT_TRUE(PanelOpen());
    EXPECT_FALSE(Hack::instance->repoter->activeSelf());
    Hack::instance->Checkrepoter();
    EXPECT_TRUE(Hack::instance->repoter->activeSelf());

    // The "Hack" tap that reaches the reset count closes both and arms the panel: "Hack" taps
    // alone open it again on the tap that enters the window.
    Tap(h, kHack, Hack::instance->tapCode.Reset() - first);
    // The turn tap did not add to the count: the first taps plus Reset() - first more reach the
    // reset count exactly. Had it counted, the reset would have come one tap sooner and the index
    // would now be 1, not 0.
    EXPECT_FALSE(PanelOpen());
    EXPECT_FALSE(Hack::instance->repoter->activeSelf());
    EXPECT_EQ(Hack::instance->index_hack, 0);
    // The count restarted at 0, so one tap fewer than the threshold leaves the panel shut and the
    // next one opens it, this time without a turn tap.
    Tap(h, kHack, first - 1);
    EXPECT_FALSE(PanelOpen());
    Tap(h, kHack);
    EXPECT_TRUE(PanelOpen()) << "armed by the reset";
}

TEST(Hack, OneTapShortOfTheWindowOpensNothing) {
    PlayHarness h;
    const int first = Hack::instance->tapCode.first;
    Tap(h, kHack, first - 1);
    // Comes one tap too early, so it neither opens the panel nor arms it for the tap that follows.
    Tap(h, kTurnHack);
    EXPECT_FALSE(PanelOpen());
    Tap(h, kHack);  // into the window, but not armed
    EXPECT_FALSE(PanelOpen());
    Tap(h, kNothing, 3);
    // first - 1 taps and one more make exactly first, so neither the early turn tap nor the three
    // on nothing were counted.
    EXPECT_EQ(Hack::instance->index_hack, first) << "presses on nothing do not count";
}

TEST(Hack, JumpsToATypedLevelAndIgnoresAnythingElse) {
    PlayHarness h;
    Hack& hack = *Hack::instance;
    // Levels run from 1 to 1400, so 1401 and 0 are the nearest misses. The text must be digits
    // only: \"12a\" is not read as 12, nor \" 7\" as 7.
    for (const char* text : {"1401", "0", "12a", "", "-3", " 7"}) {
        hack.inputtext->text = text;
        hack.CheckHackLock();
        EXPECT_EQ(h.mgr()._level, 1) << "'" << text << "'";
        // -1 is the answer for a key that is not there, so a refused text has written nothing.
        EXPECT_EQ(h.store().GetInt("curReachedlevel", -1), -1) << "'" << text << "'";
    }
    h.Stroke(TopSide());  // solved, the win star up: the jump resets the HUD
    hack.inputtext->text = "1400";
    hack.CheckHackLock();
    auto* hud = Vorlicket::MainUI::Ins.Get();
    EXPECT_EQ(h.mgr()._level, 1400);
    EXPECT_EQ(h.data().LevelLoad, 1400);
    EXPECT_EQ(h.store().GetInt("curReachedlevel"), 1400);
    EXPECT_EQ(hud->Leveltext->text, "LEVEL 1400");
    EXPECT_FALSE(hud->WinStar->activeSelf());
    EXPECT_TRUE(hud->sugg->activeSelf());
    EXPECT_FALSE(h.drawer()._levelComplete);
    // The 2 comes from solving level 1 above; the jump to 1400 changes curReachedlevel but not
    // this key.
    EXPECT_EQ(h.store().GetInt("reachedlevel"), 2) << "a jump writes no progress";
    h.Stroke(TopSide());
    EXPECT_EQ(h.mgr()._level, 1401) << "the level jumped to plays";
}

TEST(Hack, AJumpMakesTheLevelPlayableWhateverWasOpen) {
    struct Case {
        const char* open;
        std::function<void(PlayHarness&)> reach;
    };
    // Three places that switch drawing off, each reached from a fresh game.
    const Case cases[] = {
        {"the end-of-levels popup",
         [](PlayHarness& h) {
             // With a playable maximum of 1, solving level 1 leaves nothing to go on to, so NEXT
             // opens the popup once the 95 frames have brought the button up.
             h.Stroke(TopSide());
             h.Frames(95);
             ASSERT_TRUE(h.Click("NextLv"));
             ASSERT_TRUE(Vorlicket::MainUI::Ins->Poppup->activeSelf());
         }},
        {"the level grid", [](PlayHarness& h) { ASSERT_TRUE(h.Click("BtnLevelSelection")); }},
        {"the settings", [](PlayHarness& h) { ASSERT_TRUE(h.Click("BtnSetting")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        PlayHarness h(
            [](engine::Store&, Vorlicket::PlaySceneContent& s) { s.settings.playableMaximum = 1; });
        // A failing ASSERT inside reach returns from that lambda only, not from the test; the
        // check that drawing is off, below, is what stops a case that never got there.
        c.reach(h);
        ASSERT_FALSE(h.drawer().object().activeSelf());
        // The level already loaded, so the jump has to make it playable again even after the popup
        // case has solved it.
        Hack::instance->inputtext->text = "1";
        Hack::instance->CheckHackLock();
        h.Frames(1);
        EXPECT_TRUE(Vorlicket::MainUI::Ins->object().activeSelf());
        EXPECT_FALSE(Vorlicket::MainUI::Ins->Poppup->activeSelf());
        EXPECT_FALSE(Vorlicket::MainUI::Ins->Levelselection->activeSelf());
        h.Stroke(TopSide());
        EXPECT_TRUE(h.drawer()._levelComplete) << "the jumped-to level can be drawn";
    }
}
