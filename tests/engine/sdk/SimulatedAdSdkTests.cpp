// The simulated ad SDK: events on a later frame in their order, fills and failures as its
// simulation says, countdowns in unscaled time that a pause stops, and the placeholder screens,
// which catch every press over them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/input/Camera.h"
#include "engine/log/Log.h"
#include "engine/render/UiLayout.h"
#include "engine/render/UiSystem.h"
#include "engine/render/Widgets.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Gives the code first and then the text, such as "204 Nothing for this placement", so a test
// compares both in one string.
std::string Describe(const AdError& e) {
    return std::to_string(e.code) + " " + e.description;
}
// Joins placement name, reward name and amount, such as "DefaultRewardedVideo Virtual Item 1".
std::string Describe(const AdPlacement& p) {
    return p.name + " " + p.rewardName + " " + std::to_string(p.rewardAmount);
}

// Handlers that write every event, with what it carries, into `seen`.
AdEvents Recording(Events& seen, const std::string& prefix = "") {
    AdEvents ev;
    // The returned handlers outlive these local makers, so they copy the prefix and event name.
    // They hold `seen` by reference, and that list must therefore live as long as the subscription
    // can deliver.
    auto note = [&seen, prefix](const std::string& what) {
        return [&seen, prefix, what] { seen.push_back(prefix + what); };
    };
    auto error = [&seen, prefix](const std::string& what) {
        return [&seen, prefix, what](const AdError& e) {
            seen.push_back(prefix + what + " " + Describe(e));
        };
    };
    auto placement = [&seen, prefix](const std::string& what) {
        return [&seen, prefix, what](const AdPlacement& p) {
            seen.push_back(prefix + what + " " + Describe(p));
        };
    };
    ev.interstitialReady = note("interstitialReady");
    ev.interstitialLoadFailed = error("interstitialLoadFailed");
    ev.interstitialShowSucceeded = note("interstitialShowSucceeded");
    ev.interstitialShowFailed = error("interstitialShowFailed");
    ev.interstitialClicked = note("interstitialClicked");
    ev.interstitialOpened = note("interstitialOpened");
    ev.interstitialClosed = note("interstitialClosed");
    ev.rewardedVideoOpened = note("rewardedVideoOpened");
    ev.rewardedVideoClosed = note("rewardedVideoClosed");
    ev.rewardedVideoStarted = note("rewardedVideoStarted");
    ev.rewardedVideoEnded = note("rewardedVideoEnded");
    ev.rewardedVideoRewarded = placement("rewardedVideoRewarded");
    ev.rewardedVideoShowFailed = error("rewardedVideoShowFailed");
    ev.rewardedVideoClicked = placement("rewardedVideoClicked");
    ev.bannerLoaded = note("bannerLoaded");
    ev.bannerLoadFailed = error("bannerLoadFailed");
    ev.bannerClicked = note("bannerClicked");
    ev.bannerScreenPresented = note("bannerScreenPresented");
    ev.bannerScreenDismissed = note("bannerScreenDismissed");
    ev.bannerLeftApplication = note("bannerLeftApplication");
    return ev;
}

// A game of one empty scene on the test platform, with the ad SDK set to `simulation` and one
// recording subscriber.
struct AdWorld {
    // The handlers refer to `seen` inside this object, so an AdWorld has to stay where it was
    // built; moving it would leave them writing to the old place.
    std::unique_ptr<Game> game;
    SimulatedAdSdk* sdk;
    Events seen;

    explicit AdWorld(AdSimulation simulation = {}, bool init = true) {
        auto platform = Platform::CreateForTests();
        // The pointer must be fetched before the platform is moved into the game, as the local
        // `platform` gives up its object there.
        sdk = platform->ads.get();
        // The test platform comes with a simulation that fills nothing, so even the default
        // argument has to be set to get ads that load.
        sdk->SetSimulation(simulation);
        game =
            std::make_unique<Game>(std::move(platform), std::vector<SceneBuilder>{[](Engine&) {}});
        // Tests that check positions count on this 540 x 960 size, for example 960 as the bottom
        // edge for the banner.
        game->Resize(540, 960);
        game->Boot(0);
        sdk->Subscribe(Recording(seen));
        // Subscribing comes before Init, so nothing that follows from Init can be missed. Passing
        // init = false leaves the SDK uninitialised for the tests of that state.
        if (init) sdk->Init("1a2b3c4d5");
    }
    Engine& engine() { return game->engine(); }
    void Frame() {
        // Input opens its frame before the game runs. A test that injects a pointer event does
        // these two steps by hand, with the event between them.
        game->input().BeginFrame();
        game->Frame(Game::kHeadlessFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Rounds to the nearest frame, because a quotient that lands just under a whole number would
    // lose a frame if it were cut off, and many tests check the exact frame of an event.
    int FramesFor(double seconds) { return int(std::lround(seconds / Game::kHeadlessFrame)); }
    void Seconds(double seconds) { Frames(FramesFor(seconds)); }
    // Empties the list while returning it, so each call gives just the events since the previous
    // one.
    Events Take() { return std::exchange(seen, {}); }
    Object* Named(const char* name) { return FindObjectByName(engine(), name); }
    // A missing object counts as inactive, so this can be asked before the ad screens have been
    // created.
    bool Active(const char* name) {
        Object* o = Named(name);
        return o && o->activeInHierarchy();
    }
    void Click(const char* name) {
        Object* o = Named(name);
        // A failed ASSERT leaves only this helper, and the calling test carries on. It also needs
        // a function returning void, which is why nothing is handed back.
        ASSERT_TRUE(o) << name;
        ASSERT_TRUE(ClickControl(*game, *o)) << name << " is not on screen";
    }
    std::string TextOf(const char* name) {
        Object* o = Named(name);
        auto* t = o ? o->GetComponentInChildren<Text>(true) : nullptr;
        // The marker keeps a missing label apart from one whose text is empty, which a finished
        // countdown is expected to have.
        return t ? t->text : "<no text>";
    }
    // An interstitial loaded and then shown, its opening frame run.
    void OpenInterstitial() {
        sdk->LoadInterstitial();
        // This waits for the default load time, so the helper suits only worlds whose simulation
        // keeps loadSeconds unchanged.
        Seconds(AdSimulation{}.loadSeconds);
        ASSERT_TRUE(sdk->IsInterstitialReady());
        sdk->ShowInterstitial();
        Frame();
        // The opening events are discarded, so a test that calls this starts from an empty list
        // with the ad on screen.
        Take();
    }
    // A rewarded video shown once available, its opening frame run.
    void OpenRewarded() {
        // No load is requested here: after Init a rewarded video becomes available by itself once
        // the load time has passed.
        Seconds(AdSimulation{}.loadSeconds);
        ASSERT_TRUE(sdk->IsRewardedVideoAvailable());
        sdk->ShowRewardedVideo();
        Frame();
        Take();
    }
};

// The line that the recorder writes when the default placement pays out its one item.
const std::string kReward = "rewardedVideoRewarded DefaultRewardedVideo Virtual Item 1";

}  // namespace

TEST(AdSdk, EventsArriveOnALaterFrameNeverInsideTheCall) {
    AdWorld w;
    w.sdk->LoadInterstitial();
    w.sdk->ShowRewardedVideo();  // none available yet
    w.sdk->LoadBanner(BannerPosition::Bottom);
    EXPECT_TRUE(w.seen.empty());
    w.Frame();
    EXPECT_EQ(w.Take(), (Events{"rewardedVideoShowFailed 510 No ad is ready to show"}));

    // One frame has already run, so this brings the total to one short of the half-second load.
    // The single Frame() after the checks is the one on which the load must finish.
    w.Frames(w.FramesFor(0.5) - 2);
    EXPECT_TRUE(w.seen.empty()) << "a load takes loadSeconds";
    EXPECT_FALSE(w.sdk->IsInterstitialReady());
    w.Frame();
    // Both loads end on the same frame, and their events come in the order in which the loads were
    // requested.
    EXPECT_EQ(w.Take(), (Events{"interstitialReady", "bannerLoaded"}));
    EXPECT_TRUE(w.sdk->IsInterstitialReady());
    EXPECT_TRUE(w.sdk->IsRewardedVideoAvailable()) << "available loadSeconds after Init";
}

TEST(AdSdk, AShownInterstitialOpensSucceedsAndClosesThroughItsButton) {
    AdWorld w;
    w.sdk->LoadInterstitial();
    w.Seconds(0.5);
    w.Take();
    w.sdk->ShowInterstitial();
    EXPECT_TRUE(w.seen.empty());
    // The ad is spent inside the call itself, while its screen and events wait for the next frame.
    EXPECT_FALSE(w.sdk->IsInterstitialReady()) << "the loaded one is used up";
    EXPECT_FALSE(w.Active("AdInterstitial"));
    w.Frame();
    EXPECT_EQ(w.Take(), (Events{"interstitialOpened", "interstitialShowSucceeded"}));
    EXPECT_TRUE(w.Active("AdInterstitial"));
    EXPECT_EQ(w.TextOf("AdInterstitialTitle"), "Advertisement");
    EXPECT_EQ(w.TextOf("AdInterstitialCountdown"), "You can close this ad in 2 s");

    w.Click("AdInterstitial");  // the picture
    w.Frame();
    EXPECT_EQ(w.Take(), (Events{"interstitialClicked"}));
    w.Seconds(2);
    ASSERT_TRUE(w.Active("BtnCloseInterstitial"));
    w.Click("BtnCloseInterstitial");
    // Closing splits the other way round: the screen disappears at once, but the closed event is
    // still held for a later frame.
    EXPECT_FALSE(w.Active("AdInterstitial")) << "the screen goes with the click";
    w.Frame();
    EXPECT_EQ(w.Take(), (Events{"interstitialClosed"}));
}

TEST(AdSdk, ARewardedVideoRewardsOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* name;
        double watchSeconds;  // before the button is clicked
        const char* button;
    } cases[] = {
        {"watched to the end", 5, "Close"},
        {"skipped", 4.9, "Skip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld w;
        w.Seconds(0.5);
        w.sdk->ShowRewardedVideo();
        EXPECT_FALSE(w.sdk->IsRewardedVideoAvailable());
        w.Frame();
        EXPECT_EQ(w.Take(), (Events{"rewardedVideoOpened", "rewardedVideoStarted"}));
        EXPECT_EQ(w.TextOf("BtnCloseRewarded"), "Skip");
        EXPECT_EQ(w.TextOf("AdRewardedCountdown"), "The video ends in 5 s");

        w.Click("AdRewarded");
        w.Seconds(c.watchSeconds);
        Events watched = w.Take();
        EXPECT_EQ(watched.front(), "rewardedVideoClicked DefaultRewardedVideo Virtual Item 1");
        const bool ended = c.watchSeconds >= 5;
        // The click on the picture is recorded in both cases; a finished video adds its end and
        // its reward, making three events.
        EXPECT_EQ(watched.size(), ended ? 3u : 1u);
        if (ended) {
            EXPECT_EQ(Events(watched.begin() + 1, watched.end()),
                      (Events{"rewardedVideoEnded", kReward}));
        }
        EXPECT_EQ(w.TextOf("BtnCloseRewarded"), c.button);

        w.Click("BtnCloseRewarded");
        EXPECT_FALSE(w.Active("AdRewarded"));
        // Ten seconds is longer than the whole video, so a countdown that kept running after the
        // close would deliver its reward here. The wait also covers the loading of the next video.
        w.Seconds(10);
        EXPECT_EQ(w.Take(), (Events{"rewardedVideoClosed"})) << "no reward comes after the close";
        EXPECT_TRUE(w.sdk->IsRewardedVideoAvailable()) << "the next one, loadSeconds later";
    }
}

TEST(AdSdk, ALoadThatDoesNotFillFailsWithTheSimulationsError) {
    AdSimulation s;
    s.interstitial.fills = false;
    // Only the interstitial gets its own error, so the banner below must report the default one,
    // 509. The unfilled rewarded video adds no event at all.
    s.interstitial.noFill = AdError{204, "Nothing for this placement"};
    s.banner.fills = false;
    s.rewardedVideo.fills = false;
    AdWorld w(s);
    w.sdk->LoadInterstitial();
    w.sdk->LoadBanner(BannerPosition::Top);
    w.Seconds(0.5);
    EXPECT_EQ(w.Take(), (Events{"interstitialLoadFailed 204 Nothing for this placement",
                                "bannerLoadFailed 509 No ads to show"}));
    // Displaying a banner that never loaded does nothing and reports nothing, while showing an
    // unloaded interstitial reports error 510.
    w.sdk->DisplayBanner();
    w.sdk->ShowInterstitial();
    w.Seconds(3);
    EXPECT_FALSE(w.sdk->IsRewardedVideoAvailable());
    EXPECT_FALSE(w.sdk->bannerDisplayed());
    EXPECT_EQ(w.Take(), (Events{"interstitialShowFailed 510 No ad is ready to show"}));

    // The new simulation takes effect on a running SDK. No load call follows, so the video can
    // only come from the SDK's own repeated attempts.
    w.sdk->SetSimulation({});  // it keeps trying for a video
    w.Seconds(0.5);
    EXPECT_TRUE(w.sdk->IsRewardedVideoAvailable());
}

TEST(AdSdk, ShowsThatCannotBeMadeFailAndPutNothingOnScreen) {
    struct Case {
        const char* name;
        // When false, Init is never called, and each of the four requests must answer with error
        // 508 in the order it was made.
        bool init;
        AdSimulation simulation;
        Events events;
    } cases[] = {
        {"before Init",
         false,
         {},
         {"interstitialLoadFailed 508 The SDK is not initialised",
          "bannerLoadFailed 508 The SDK is not initialised",
          "interstitialShowFailed 508 The SDK is not initialised",
          "rewardedVideoShowFailed 508 The SDK is not initialised"}},
        {"show step set to fail",
         true,
         [] {
             // The loads still succeed in this case and only the show step fails. The interstitial
             // reports the default failure, 520, and the video the one set here.
             AdSimulation s;
             s.interstitial.showFails = true;
             s.rewardedVideo.showFails = true;
             s.rewardedVideo.showFailure = {1023, "Video could not be played"};
             return s;
         }(),
         {"interstitialReady", "bannerLoaded",
          "interstitialShowFailed 520 The ad could not be shown",
          "rewardedVideoShowFailed 1023 Video could not be played"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld w(c.simulation, c.init);
        w.sdk->LoadInterstitial();
        w.sdk->LoadBanner(BannerPosition::Bottom);
        w.Seconds(0.5);
        w.sdk->ShowInterstitial();
        w.sdk->ShowRewardedVideo();
        // Failures also arrive on a later frame, so a few frames run before the events are
        // compared and the screens checked for absence.
        w.Frames(3);
        EXPECT_EQ(w.Take(), c.events);
        EXPECT_FALSE(w.sdk->showingFullScreenAd());
        EXPECT_FALSE(w.Active("AdInterstitial"));
        EXPECT_FALSE(w.Active("AdRewarded"));
    }
}

TEST(AdSdk, TheCloseButtonAppearsAtCloseButtonSecondsOfUnscaledTime) {
    AdSimulation s;
    s.closeButtonSeconds = 1.5;
    AdWorld w(s);
    // Game time stands still from here on, so a countdown driven by scaled time would never
    // finish.
    w.engine().time.timeScale = 0;  // a paused game does not hold the ad up
    w.OpenInterstitial();
    // The opening frame does not count towards the wait: the button is due exactly 1.5 seconds of
    // frames after it, and this stops one short.
    w.Frames(w.FramesFor(1.5) - 1);
    EXPECT_FALSE(w.Active("BtnCloseInterstitial"));
    // Remaining time is rounded up, so the label still says 1 s with a single frame to go.
    EXPECT_EQ(w.TextOf("AdInterstitialCountdown"), "You can close this ad in 1 s");
    w.Frame();
    EXPECT_TRUE(w.Active("BtnCloseInterstitial"));
    EXPECT_EQ(w.TextOf("AdInterstitialCountdown"), "");
}

TEST(AdSdk, APauseStopsTheCountdown) {
    AdWorld w;
    w.OpenRewarded();
    w.Seconds(2);
    w.sdk->OnApplicationPause(true);
    EXPECT_TRUE(w.sdk->applicationPaused());
    // Frames keep running during the pause, for twice the length of the video, so only the pause
    // can be holding the countdown at 3 s.
    w.Seconds(10);
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(w.TextOf("AdRewardedCountdown"), "The video ends in 3 s");
    w.sdk->OnApplicationPause(false);
    EXPECT_FALSE(w.sdk->applicationPaused());
    // Two of the five seconds were used before the pause, so the end is due exactly three seconds
    // after resuming, neither earlier nor restarted.
    w.Frames(w.FramesFor(3) - 1);
    EXPECT_TRUE(w.seen.empty());
    w.Frame();
    EXPECT_EQ(w.Take(), (Events{"rewardedVideoEnded", kReward}));
}

TEST(AdSdk, ABannerShowsOnlyWhenDisplayedAtItsEdgeAndStaysLoadedWhenHidden) {
    AdWorld w;
    w.sdk->LoadBanner(BannerPosition::Bottom);
    w.Seconds(1);
    EXPECT_EQ(w.Take(), (Events{"bannerLoaded"}));
    EXPECT_FALSE(w.sdk->bannerDisplayed()) << "loading does not display it";

    w.sdk->DisplayBanner();
    w.Frame();
    ASSERT_TRUE(w.sdk->bannerDisplayed());
    Rect r = ScreenRectOf(*w.Named("AdBanner"));
    EXPECT_NEAR(r.y + r.h, 960, 0.5) << "on the bottom edge";
    EXPECT_NEAR(r.w / r.h, 320.0 / 50.0, 0.01) << "the standard banner's shape";

    w.Click("AdBanner");
    w.Frame();
    // One click reports the whole visit in order: clicked, then the screen presented and
    // dismissed, all within one frame.
    EXPECT_EQ(w.Take(),
              (Events{"bannerClicked", "bannerScreenPresented", "bannerScreenDismissed"}));

    w.sdk->HideBanner();
    w.Frame();
    EXPECT_FALSE(w.sdk->bannerDisplayed());
    w.sdk->DisplayBanner();
    w.Frame();
    EXPECT_TRUE(w.sdk->bannerDisplayed()) << "the same banner, no new load";
    EXPECT_TRUE(w.seen.empty());

    // Loading while a banner is on display takes the old one down by the next frame, well before
    // the new one is ready.
    w.sdk->LoadBanner(BannerPosition::Top);
    w.Frame();
    EXPECT_FALSE(w.sdk->bannerDisplayed()) << "a new load replaces the banner";
    w.Seconds(0.5);
    EXPECT_EQ(w.Take(), (Events{"bannerLoaded"}));
    // The earlier request to display does not carry over to the new banner; DisplayBanner has to
    // be called again.
    EXPECT_FALSE(w.sdk->bannerDisplayed());
    w.sdk->DisplayBanner();
    w.Frame();
    EXPECT_NEAR(ScreenRectOf(*w.Named("AdBanner")).y, 0, 0.5) << "on the top edge";
}

TEST(AdSdk, AFullScreenAdTakesEveryPressOverTheGame) {
    AdWorld w;
    // A game button under the whole screen.
    Object* canvas = w.engine().CreateObject("Canvas");
    // The game canvas is given a raised order so that the ad has to come out above it, not merely
    // above the default.
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    Object* under = w.engine().CreateObject("Under", canvas);
    // Far larger than the 540 x 960 screen, so the button lies under every point pressed below.
    under->size = {2000, 2000};
    under->AddComponent<Image>();
    int gamePresses = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++gamePresses; });

    // The middle and two points 5 pixels in from opposite corners show that the ad catches presses
    // up to the edges, not just on its picture.
    for (Vec2 at : {Vec2{270, 480}, Vec2{5, 5}, Vec2{535, 955}}) {
        w.OpenInterstitial();
        Input& in = w.game->input();
        // The press is made by hand, with down and up in separate frames, so the hit test can be
        // checked while the pointer is held.
        in.BeginFrame();
        in.PointerDown(at);
        w.game->Frame(Game::kHeadlessFrame);
        EXPECT_TRUE(w.engine().services.ui->pointerOverUi());
        Object* hit = w.engine().services.ui->HitTest(at);
        ASSERT_TRUE(hit);
        EXPECT_EQ(CanvasOf(*hit)->object().name, "AdInterstitial");
        in.BeginFrame();
        in.PointerUp(at);
        w.game->Frame(Game::kHeadlessFrame);
        // The click was made during the release frame, and its event is delivered one frame later.
        w.Frame();
        EXPECT_EQ(w.Take(), (Events{"interstitialClicked"}));
        w.Seconds(2);
        w.Click("BtnCloseInterstitial");
        // The closed event stays in the list here and is thrown away by the next
        // OpenInterstitial().
        w.Frame();
    }
    EXPECT_EQ(gamePresses, 0);
    w.Click("Under");
    EXPECT_EQ(gamePresses, 1) << "with the ad gone the game gets its presses again";
}

TEST(AdSdk, TheScreensFitEveryScreenShapeAndOutliveASceneLoad) {
    AdWorld w;
    // Two empty scenes are needed so that LoadScene(1) has somewhere to go while the ad is open.
    w.engine().SetSceneList({[](Engine&) {}, [](Engine&) {}});
    w.OpenInterstitial();
    // The shapes are an upright phone, a taller one and a landscape screen. The ad stays open
    // throughout, so its layout must adapt on the frame after each resize.
    for (auto [width, height] : {std::pair{540, 960}, {1080, 2400}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        w.game->Resize(width, height);
        w.Frame();
        Rect screen = ScreenRectOf(*w.Named("AdInterstitial"));
        EXPECT_NEAR(screen.w, float(width), 0.5);
        EXPECT_NEAR(screen.h, float(height), 0.5);
        for (const char* inside :
             {"AdInterstitialTitle", "AdInterstitialPicture", "AdInterstitialCountdown"}) {
            Rect r = ScreenRectOf(*w.Named(inside));
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= float(width) &&
                        r.y + r.h <= float(height))
                << inside << " is cut off";
        }
    }
    w.engine().LoadScene(1);
    w.Frame();
    EXPECT_TRUE(w.Active("AdInterstitial"));
    w.Seconds(2);
    // The close button still working after the scene change shows that the SDK kept its link to
    // the screen and not just the picture.
    w.Click("BtnCloseInterstitial");
    w.Frame();
    EXPECT_EQ(w.Take(), (Events{"interstitialClosed"}));
}

TEST(AdSdk, AnAdWhoseScreenWasDestroyedCountsAsClosed) {
    AdWorld w;
    w.OpenRewarded();
    // Removes the root of the ad screens in the middle of the video. The SDK must notice on the
    // next frame and report a close without an end or a reward, rather than wait for a button that
    // no longer exists.
    w.engine().DestroyImmediate(w.Named("AdScreens"));
    w.Frame();
    EXPECT_EQ(w.Take(), (Events{"rewardedVideoClosed"}));
    EXPECT_FALSE(w.sdk->showingFullScreenAd());
    w.OpenInterstitial();
    EXPECT_TRUE(w.Active("AdInterstitial")) << "the screens are made again";
}

TEST(AdSdk, ASubscriberRemovedDuringDeliveryGetsNoMore) {
    AdWorld w;
    Events second;
    int secondId = 0;
    AdEvents first = Recording(w.seen, "first ");
    // The handler reads secondId when it runs, so it captures it by reference; the id is only
    // assigned further down, after this subscriber has been added.
    first.interstitialOpened = [&] {
        w.seen.push_back("first opened");
        w.sdk->Unsubscribe(secondId);
    };
    w.sdk->Subscribe(first);
    secondId = w.sdk->Subscribe(Recording(second));
    EXPECT_NE(secondId, 0);
    // Real ids are never 0, so 0 can stand for having no subscription, and removing it must leave
    // the others alone.
    w.sdk->Unsubscribe(0);  // ignored
    w.sdk->LoadInterstitial();
    w.Seconds(0.5);
    EXPECT_EQ(w.Take(), (Events{"interstitialReady", "first interstitialReady"}));
    w.sdk->ShowInterstitial();
    w.Frame();
    EXPECT_EQ(w.Take(), (Events{"interstitialOpened", "first opened", "interstitialShowSucceeded",
                                "first interstitialShowSucceeded"}))
        << "subscribers hear each event in the order they subscribed";
    // The second subscriber was still registered when delivery of the opening began, yet it must
    // not hear even that event, because its turn came after the removal.
    EXPECT_EQ(second, (Events{"interstitialReady"})) << "removed while the opening was delivered";
    // What remains is the world's own recorder and `first`.
    EXPECT_EQ(w.sdk->subscribers(), 2);
}

TEST(AdSdk, TheIntegrationCheckNamesTheSimulationAndNeverTheKey) {
    // Capturing starts before the world is built, so lines logged during Init are searched for the
    // key as well.
    log::LogCapture log;
    AdWorld w(AdSimulation::FillsNothing());
    w.sdk->SetUserId("Quintelle");
    w.sdk->SetClientSideCallbacks(true);
    w.sdk->ValidateIntegration();
    EXPECT_TRUE(log.Contains(spdlog::level::info, "simulated ad SDK"));
    EXPECT_TRUE(log.Contains("app key set"));
    EXPECT_TRUE(log.Contains("interstitial fills nothing"));
    // The log may say that a key is set but not show its value, which is available through
    // appKey() only.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("1a2b3c4d5"), std::string::npos);
    EXPECT_EQ(w.sdk->appKey(), "1a2b3c4d5");
    EXPECT_TRUE(w.sdk->clientSideCallbacks());
}

TEST(AdSdk, TheTestPlatformFillsNothingAndTheRealOneWhatItIsTold) {
    EXPECT_EQ(Platform::CreateForTests()->ads->simulation(), AdSimulation::FillsNothing());
    testsupport::TempDir dir;
    PlatformOptions options;
    options.dataDir = dir.path();
    // A value changed from the default shows that the options really reach the SDK.
    options.adSimulation.videoSeconds = 30;
    auto platform = Platform::Create(options);
    EXPECT_EQ(platform->ads->simulation(), options.adSimulation);
    // The engine receives a plain pointer to the platform's SDK. Declared after the platform, it
    // is destroyed first and so never outlives what it points to.
    Engine e;
    platform->Install(e);
    EXPECT_EQ(e.services.ads, platform->ads.get());
}
