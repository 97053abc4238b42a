// The offline panel: what the player sees and can do with the network gone, back, or coming
// back while the game waits.
#include "PlayHarness.h"
#include "engine/device/FakeDevice.h"
#include "engine/log/Log.h"
#include "shell/CheckInternet.h"

using namespace playtest;
using engine::Reachability;
using Vorlicket::CheckInternet;

namespace {

// Plays the fixture level on a FakeDevice whose reachability the tests change at will, and watches
// the offline panel, the waiting indicator and whether drawing is on. A change of network does
// nothing by itself: the game notices it at its next check, which comes at the start, on a retry,
// on a move such as NEXT or opening a panel, and in the re-test after a failed one. Tests
// therefore set the network first, click, and run frames only when a re-test is due. Counting this
// log line shows how many checks ran, which the screen cannot tell.
constexpr const char* kCheckLine = "===============Check internet============= ";
// 7 / 60 is about 0.117 s. Six frames would be exactly 0.1 s, where rounding could leave the
// re-test one frame away.
constexpr int kRetestFrames = 7;  // just over 0.1 s at 60 frames a second

// One running game with its log and its network. The network is set while the platform is being
// prepared, so the first frame's check already sees the starting state.
struct Offline {
    explicit Offline(Reachability start)
        : h({}, [start](engine::Platform& p) {
              // The cast is to a reference, so a device that is not the fake one throws here
              // instead of leaving the test on the wrong network.
              dynamic_cast<engine::FakeDevice&>(*p.device).network = start;
          }) {}

    engine::log::LogCapture log;  // before the harness: the first frame's check is logged
    PlayHarness h;

    void SetNetwork(Reachability r) {
        dynamic_cast<engine::FakeDevice&>(*h.game->platform().device).network = r;
    }
    // Takes the parents into account: a panel that is on inside a hidden parent is not shown. A
    // name that is not found also counts as not shown, so a renamed object has to be renamed here
    // too.
    bool Shown(const char* name) {
        engine::Object* o = engine::FindObjectByName(h.engine(), name);
        return o && o->activeInHierarchy();
    }
    bool PanelShown() { return Shown("InternetPanel"); }
    bool LoadingShown() { return Shown("InternetLoading"); }
    bool DrawingOn() { return h.drawer().object().activeSelf(); }
    // Draws the fixture level's solution; true when the level took it as solved.
    bool Solves() {
        h.Stroke(TopSide());
        h.Frames(2);
        return h.drawer()._levelComplete;
    }
};

}  // namespace

TEST(Connectivity, StartingOfflineShowsThePanelAndNoStrokeCanBeDrawn) {
    Offline g(Reachability::NotReachable);
    EXPECT_TRUE(g.PanelShown());
    EXPECT_FALSE(g.LoadingShown());
    EXPECT_FALSE(g.DrawingOn());
    EXPECT_TRUE(g.log.Contains("======================= Mat mang==========="));
    EXPECT_FALSE(g.Solves()) << "the panel takes the stroke";
}

TEST(Connectivity, RetryingOfflineWaitsBehindTheIndicatorThenShowsThePanelAgain) {
    Offline g(Reachability::NotReachable);
    // The start has already logged a check, so the later counts are taken relative to this one.
    int checks = g.log.LinesWith(kCheckLine);
    ASSERT_TRUE(g.h.Click("BtnRetryInternet"));
    EXPECT_EQ(g.log.LinesWith(kCheckLine), checks + 1);
    EXPECT_FALSE(g.PanelShown());
    EXPECT_TRUE(g.LoadingShown());
    EXPECT_FALSE(g.DrawingOn());
    // 3 frames are 0.05 s, short of the re-test; the 7 that follow bring the wait to about 0.17 s,
    // past it.
    g.h.Frames(3);
    EXPECT_TRUE(g.LoadingShown()) << "not before 0.1 s";
    g.h.Frames(kRetestFrames);
    EXPECT_EQ(g.log.LinesWith(kCheckLine), checks + 2) << "the re-test checks once";
    EXPECT_TRUE(g.PanelShown());
    // The text differs from the one shown before any retry, so the player can see that the retry
    // was made and failed.
    EXPECT_EQ(CheckInternet::instance->explanation->text, CheckInternet::kStillOffline);
    EXPECT_FALSE(g.LoadingShown());
    EXPECT_FALSE(g.DrawingOn());
}

TEST(Connectivity, RetryingOnceTheNetworkIsBackLetsThePlayerDraw) {
    Offline g(Reachability::NotReachable);
    // Back before the click, so the check inside the click succeeds and no frames are needed
    // before the panel is gone.
    g.SetNetwork(Reachability::ViaCarrier);
    ASSERT_TRUE(g.h.Click("BtnRetryInternet"));
    EXPECT_FALSE(g.PanelShown());
    EXPECT_FALSE(g.LoadingShown());
    EXPECT_TRUE(g.DrawingOn());
    EXPECT_TRUE(g.Solves());
}

TEST(Connectivity, TheNetworkComingBackDuringTheWaitEndsItWithDrawingOn) {
    Offline g(Reachability::NotReachable);
    ASSERT_TRUE(g.h.Click("BtnRetryInternet"));
    ASSERT_TRUE(g.LoadingShown());
    // The click's check has already failed; only the re-test can find the network again, hence the
    // frames below.
    g.SetNetwork(Reachability::ViaLocalArea);
    g.h.Frames(kRetestFrames);
    EXPECT_FALSE(g.PanelShown());
    EXPECT_FALSE(g.LoadingShown()) << "never left waiting with no re-test due";
    EXPECT_TRUE(g.DrawingOn());
    EXPECT_TRUE(g.Solves());
}

TEST(Connectivity, MovingToTheSettingsOrTheLevelGridOnlineKeepsDrawingOffUnderThem) {
    for (const char* button : {"BtnSetting", "BtnLevelSelection"}) {
        SCOPED_TRACE(button);
        Offline g(Reachability::ViaLocalArea);
        EXPECT_FALSE(g.PanelShown()) << "online: the first frame's check hides the panel";
        int checks = g.log.LinesWith(kCheckLine);
        ASSERT_TRUE(g.h.Click(button));
        EXPECT_EQ(g.log.LinesWith(kCheckLine), checks + 1);
        EXPECT_FALSE(g.PanelShown());
        // A successful check gives drawing back elsewhere; here it must not, or strokes would land
        // on the level behind the open panel.
        EXPECT_FALSE(g.DrawingOn());
        g.h.Stroke(TopSide());
        EXPECT_FALSE(g.h.drawer().currentLine) << "no stroke under the panel";
    }
}

TEST(Connectivity, GoingOfflineInPlayShowsThePanelAtTheNextMove) {
    Offline g(Reachability::ViaLocalArea);
    ASSERT_TRUE(g.Solves());
    // 95 frames are about 1.6 s.
    g.h.Frames(95);  // the win star glides, then NEXT shows
    g.SetNetwork(Reachability::NotReachable);
    ASSERT_TRUE(g.h.Click("NextLv"));
    EXPECT_TRUE(g.LoadingShown());
    g.h.Frames(kRetestFrames);
    EXPECT_TRUE(g.PanelShown());
    // A failed move brings the first explanation; the other one belongs to a failed retry.
    EXPECT_EQ(CheckInternet::instance->explanation->text, CheckInternet::kNeedsConnection)
        << "no retry yet";
    EXPECT_FALSE(g.DrawingOn());
    g.SetNetwork(Reachability::ViaLocalArea);
    ASSERT_TRUE(g.h.Click("BtnRetryInternet"));
    EXPECT_TRUE(g.DrawingOn()) << "the check gives back what it took";
}
