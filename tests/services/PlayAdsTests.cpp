// Ads in a headless play with an SDK double: the paid hint through the HUD's hint button, and
// drawing switched off while a full-screen ad is up.
#include "../game/PlayHarness.h"

#include "FakeAdSdk.h"
#include "engine/render/Image.h"
#include "services/Rv_Ads.h"

using adtest::FakeAdSdk;
using engine::AdError;
using engine::AdEvents;
using playtest::PlayHarness;
using Vorlicket::Rv_Ads;

namespace {

// The play scene on `level` with `sdk` as its ad SDK.
PlayHarness PlayOn(FakeAdSdk& sdk, int level) {
    // `sdk` is captured by reference, so declare it before the harness; it is then destroyed after
    // it. The level is stored before the scene starts, which makes it the level on screen.
    return PlayHarness(
        [level](engine::Store& s, Vorlicket::PlaySceneContent&) {
            s.SetInt("curReachedlevel", level);
        },
        {}, [&sdk](engine::Engine& e) { sdk.Install(e); });
}

int MarkersShown(PlayHarness& h) {
    int shown = 0;
    // A point counts when it has an Image and that image is enabled, so the checker's points exist
    // whether or not a hint is shown.
    for (auto& p : h.checker().Points)
        if (auto* image = p->GetComponent<engine::Image>(); image && image->enabled()) ++shown;
    return shown;
}

}  // namespace

// Level 6 is the first with a paid hint, as the free one on level 5 below shows. The reward, not
// the click, brings the markers: watching to the end gives 3, skipping gives 0.
TEST(PaidHint, OnLevelSixTheMarkersComeOnlyWithAVideoWatchedToTheEnd) {
    struct Case {
        const char* how;
        // A pointer to the double's method, so the table can say how the video ends.
        void (FakeAdSdk::*end)();
        int markers;
    };
    for (Case c :
         {Case{"watched", &FakeAdSdk::WatchToTheEnd, 3}, Case{"skipped", &FakeAdSdk::Skip, 0}}) {
        SCOPED_TRACE(c.how);
        FakeAdSdk sdk;
        PlayHarness h = PlayOn(sdk, 6);
        ASSERT_TRUE(h.Click("sugg"));
        EXPECT_EQ(sdk.Count("ShowRewardedVideo"), 1);
        h.Frames(1);
        EXPECT_EQ(MarkersShown(h), 0) << "not while the video plays";
        (sdk.*c.end)();
        h.Frames(1);
        EXPECT_EQ(MarkersShown(h), c.markers);
    }
    FakeAdSdk sdk;
    // The button can still be clicked, but there is no video to ask the SDK for, so no reward
    // follows.
    sdk.rewardedAvailable = false;
    PlayHarness h = PlayOn(sdk, 6);
    ASSERT_TRUE(h.Click("sugg"));
    h.Frames(2);
    EXPECT_EQ(sdk.Count("ShowRewardedVideo"), 0);
    EXPECT_EQ(MarkersShown(h), 0) << "no video, no hint";
}

TEST(PaidHint, TheFreeHintsNeedNoVideo) {
    FakeAdSdk sdk;
    PlayHarness h = PlayOn(sdk, 5);
    ASSERT_TRUE(h.Click("sugg"));
    // Checked without a frame in between: a free hint appears within the click itself.
    EXPECT_EQ(MarkersShown(h), 3);
    EXPECT_EQ(sdk.Count("ShowRewardedVideo"), 0);
}

TEST(FullScreenAds, DrawingIsOffWhileOneIsUpAndComesBackAsItWas) {
    enum Ad { Interstitial, Rewarded, RewardedFailing };
    struct Case {
        Ad ad;
        bool drawerOn, lineOn;
    };
    // The mixed states test that drawing is restored and not simply switched on. A drawer or line
    // that was off before the ad has to be off afterwards, and the last case gives the two
    // different states so that they cannot share one flag.
    const Case cases[] = {
        {Interstitial, true, true},   {Rewarded, true, true},   {RewardedFailing, true, true},
        {Interstitial, false, false}, {Rewarded, false, false}, {Interstitial, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ad " << c.ad << " drawer " << c.drawerOn << " line " << c.lineOn);
        FakeAdSdk sdk;
        PlayHarness h = PlayOn(sdk, 8);
        engine::Object& drawer = h.drawer().object();
        engine::Object& line = *h.drawer().lineTemplate;
        drawer.SetActive(c.drawerOn);
        line.SetActive(c.lineOn);

        if (c.ad == Interstitial) {
            sdk.interstitialReady = true;
            Rv_Ads::Current->ShowInterstitial();
        } else {
            // The reward does nothing here, since the test looks at drawing alone.
            Rv_Ads::Current->ShowRewardedVideo([] {});
        }
        h.Frames(1);
        EXPECT_FALSE(drawer.activeSelf());
        EXPECT_FALSE(line.activeSelf());
        if (c.ad == Interstitial) {
            // Solving the level would advance `_level` to 9, so 8 shows that the stroke had no
            // effect.
            h.Stroke(playtest::TopSide());
            EXPECT_EQ(h.mgr()._level, 8) << "no stroke behind the ad";
        }

        // The ad ends in one of three ways, and a failed show must bring drawing back just as a
        // close does.
        if (c.ad == Interstitial) sdk.Emit(&AdEvents::interstitialClosed);
        if (c.ad == Rewarded) sdk.WatchToTheEnd();
        if (c.ad == RewardedFailing)
            sdk.Emit(&AdEvents::rewardedVideoShowFailed, AdError{520, "Show failed"});
        h.Frames(1);
        EXPECT_EQ(drawer.activeSelf(), c.drawerOn);
        EXPECT_EQ(line.activeSelf(), c.lineOn);
    }
}

// The second ad opens when drawing is already off. Taking that as the state to restore would leave
// the drawer off for good, and restoring at the first close would let the player draw beneath the
// interstitial.
TEST(FullScreenAds, TwoAtOnceKeepDrawingOffUntilTheLastOneCloses) {
    FakeAdSdk sdk;
    PlayHarness h = PlayOn(sdk, 8);
    engine::Object& drawer = h.drawer().object();
    Rv_Ads::Current->ShowRewardedVideo([] {});
    h.Frames(1);
    sdk.interstitialReady = true;
    Rv_Ads::Current->ShowInterstitial();
    h.Frames(1);
    sdk.Skip();
    h.Frames(1);
    EXPECT_FALSE(drawer.activeSelf()) << "the interstitial is still up";
    sdk.Emit(&AdEvents::interstitialClosed);
    h.Frames(1);
    EXPECT_TRUE(drawer.activeSelf());
}
