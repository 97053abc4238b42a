// The ad adapter on an SDK double: its start-up, the rewarded video's reward rules, the
// interstitial kept on order, the banner, the failures it logs and the pause it passes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "FakeAdSdk.h"
#include "engine/app/Game.h"
#include "engine/log/Log.h"
#include "services/Rv_Ads.h"

using adtest::FakeAdSdk;
using engine::AdError;
using engine::AdEvents;
using engine::log::LogCapture;
using Vorlicket::Rv_Ads;

namespace {

// The start-up test searches the captured log lines for this value, so it must be a string that
// ordinary log text would not contain.
constexpr const char* kAppKey = "0a1b2c3d4";

// One scene holding an adapter, on the test platform with `sdk` as its ad SDK (none when
// `withSdk` is false), after its first frame.
class AdapterGame {
public:
    // The order of steps matters. Installing the fake needs the engine, so the game is made first;
    // Boot comes after, so that the adapter finds the SDK, or the null pointer, when it starts.
    // The closing Frame runs the adapter's start-up, which means every test begins with those
    // calls already recorded.
    explicit AdapterGame(bool withSdk = true) {
        game_ = std::make_unique<engine::Game>(
            engine::Platform::CreateForTests(),
            std::vector<engine::SceneBuilder>{[](engine::Engine& e) {
                e.CreateObject("Services")->AddComponent<Rv_Ads>()->appKey_android = kAppKey;
            }});
        if (withSdk)
            sdk.Install(game_->engine());
        else
            game_->engine().services.ads = nullptr;  // a platform without an ad SDK
        game_->Boot(0);
        Frame();
    }

    // Declaration order is what guarantees this: members are destroyed in reverse, so game_ goes
    // first. Moved below game_, the fake would be gone when the adapter unsubscribes.
    FakeAdSdk sdk;  // outlives the game, which unsubscribes from it as it goes

    void Frame() { game_->Frame(engine::Game::kHeadlessFrame); }
    engine::Engine& engine() { return game_->engine(); }
    // Usable only while the Services object lives, since Current is empty once the adapter is
    // destroyed.
    Rv_Ads& ads() { return *Rv_Ads::Current; }

private:
    std::unique_ptr<engine::Game> game_;
};

// Counts the calls of one rewarded request's callback and of its `over`.
struct Request {
    int rewarded = 0;
    int over = 0;
    void Ask(Rv_Ads& ads) {
        // Both lambdas hold `this`, so a Request must stay at its address, and alive, for as long
        // as the adapter may still call them.
        ads.ShowRewardedVideo([this] { ++rewarded; }, [this] { ++over; });
    }
};

}  // namespace

TEST(Rv_Ads, StartsTheSdkOnItsFirstFrameInOrderWithoutLoggingTheKey) {
    // Capturing begins before the game is built, because the start-up lines are written inside the
    // AdapterGame constructor.
    LogCapture log;
    AdapterGame game;
    // Comparing the whole list fails on a missing, extra or swapped call alike. Subscribe has to
    // precede the two loads, so that handlers are in place before an ad can report back.
    EXPECT_EQ(game.sdk.calls, (std::vector<std::string>{
                                  "ValidateIntegration",
                                  "SetClientSideCallbacks(true)",
                                  "SetUserId(Quintelle)",
                                  std::string("Init(") + kAppKey + ")",
                                  "Subscribe",
                                  "LoadInterstitial",
                                  "LoadBanner(bottom)",
                              }));
    EXPECT_EQ(game.sdk.subscriptions(), 1);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kAppKey), std::string::npos);
    game.Frame();
    EXPECT_EQ(game.sdk.calls.size(), 7u) << "once";
}

TEST(Rv_Ads, ARewardedVideoPaysOnlyWhenTheRewardCameBeforeItsClose) {
    AdapterGame game;
    Request watched;
    watched.Ask(game.ads());
    EXPECT_EQ(game.sdk.Count("ShowRewardedVideo"), 1);
    game.sdk.WatchToTheEnd();
    // Neither counter ever goes down, so a sum of 0 proves that both are 0. The fake has only
    // queued its events; the next Frame delivers them.
    EXPECT_EQ(watched.rewarded + watched.over, 0) << "nothing before the events arrive";
    game.Frame();
    EXPECT_EQ(watched.rewarded, 1);
    EXPECT_EQ(watched.over, 1);

    Request skipped;
    skipped.Ask(game.ads());
    EXPECT_FALSE(game.ads().isWatchedVideo) << "a new request clears the flag";
    // Only the close is queued here, and the Frame below delivers it, so the request is over
    // before the reward is emitted.
    game.sdk.Skip();
    game.Frame();
    game.sdk.Emit(&AdEvents::rewardedVideoRewarded, FakeAdSdk::kPlacement);  // too late
    game.Frame();
    EXPECT_EQ(skipped.rewarded, 0);
    EXPECT_EQ(skipped.over, 1);
    EXPECT_TRUE(game.ads().isWatchedVideo) << "the late reward stays set until the next request";
    // Still 1: the late reward did not run the callback of the first request again either.
    EXPECT_EQ(watched.rewarded, 1);
}

TEST(Rv_Ads, OfTwoRequestsInARowOnlyTheSecondCanPay) {
    AdapterGame game;
    Request first, second;
    first.Ask(game.ads());
    second.Ask(game.ads());
    // Two shows were asked for, but one set of reward and close events arrives. It pays the
    // callback stored last, which belongs to `second`.
    game.sdk.WatchToTheEnd();
    game.Frame();
    EXPECT_EQ(first.rewarded, 0);
    EXPECT_EQ(second.rewarded, 1);
}

TEST(Rv_Ads, NoVideoAvailableDropsTheCallbackAndEndsTheRequestAtOnce) {
    AdapterGame game;
    Request earlier;
    earlier.Ask(game.ads());
    game.sdk.WatchToTheEnd();
    game.Frame();

    // Set only after a full first video, so that the flag is true and a callback is stored. The
    // refused request could visibly disturb both.
    game.sdk.rewardedAvailable = false;
    LogCapture log;
    Request dropped;
    dropped.Ask(game.ads());
    EXPECT_EQ(dropped.over, 1) << "at once";
    EXPECT_TRUE(log.Contains("[Rv_Ads] ShowRewardedVideo: no rewarded video is available"));
    EXPECT_EQ(game.sdk.Count("ShowRewardedVideo"), 1) << "only the earlier one was shown";
    EXPECT_TRUE(game.ads().isWatchedVideo) << "the flag stays as it was";
    // An ASSERT, because the next statement calls the stored callback.
    ASSERT_TRUE(game.ads().RewardedCompleteCallback) << "and so does the stored callback";
    // Calling it by hand reveals whose it is: earlier.rewarded goes from 1 to 2, while
    // dropped.rewarded stays 0.
    game.ads().RewardedCompleteCallback();
    EXPECT_EQ(earlier.rewarded, 2) << "the earlier request's";
    game.Frame();
    EXPECT_EQ(dropped.rewarded, 0);
    EXPECT_EQ(dropped.over, 1);
}

TEST(Rv_Ads, AFailedShowEndsTheRequestWithoutPaying) {
    AdapterGame game;
    Request failed;
    failed.Ask(game.ads());
    // The reward is queued ahead of the failure on purpose. A reward alone does not pay; the
    // callback waits for the close, and here the failed show ends the request instead.
    game.sdk.Emit(&AdEvents::rewardedVideoRewarded, FakeAdSdk::kPlacement);
    game.sdk.Emit(&AdEvents::rewardedVideoShowFailed, AdError{520, "Show failed"});
    game.Frame();
    EXPECT_EQ(failed.over, 1);
    EXPECT_EQ(failed.rewarded, 0);
}

TEST(Rv_Ads, WithoutAnSdkItSaysSoOnceAndARewardedRequestStillEnds) {
    LogCapture log;
    AdapterGame game(false);
    EXPECT_TRUE(log.Contains(spdlog::level::info, "no ad SDK"));
    Request request;
    request.Ask(game.ads());
    game.ads().ShowInterstitial();
    game.ads().ShowBanner();
    game.ads().DestroyBanner();
    game.engine().ApplicationPause(true);
    // No Frame has run since Ask, so `over` was called during the request itself.
    EXPECT_EQ(request.over, 1);
    EXPECT_EQ(request.rewarded, 0);
    int said = 0;
    // rfind with position 0 matches only at the start of the text, and the resulting bool adds 0
    // or 1. The count covers start-up and all the calls above, because the capture was opened
    // before the game.
    for (const auto& line : log.Lines()) said += line.text.rfind("[Rv_Ads] ", 0) == 0;
    EXPECT_EQ(said, 1) << "once, and nothing more";
}

TEST(Rv_Ads, ShowInterstitialOrdersOneWhenNoneIsReadyAndShowsItOnceItIs) {
    AdapterGame game;
    game.ads().ShowInterstitial();
    // One load comes from start-up and one from this call, since interstitialReady is false by
    // default.
    EXPECT_EQ(game.sdk.Count("LoadInterstitial"), 2);
    EXPECT_EQ(game.sdk.Count("ShowInterstitial"), 0);
    game.sdk.interstitialReady = true;
    game.sdk.Emit(&AdEvents::interstitialReady);
    game.Frame();
    game.ads().ShowInterstitial();
    EXPECT_EQ(game.sdk.Count("ShowInterstitial"), 1);
    // Showing an ad does not order another; the next load waits for the close, which the following
    // test covers.
    EXPECT_EQ(game.sdk.Count("LoadInterstitial"), 2);
}

TEST(Rv_Ads, AClosedInterstitialOrdersTheNextOneBeforeItsLogLine) {
    AdapterGame game;
    game.sdk.interstitialReady = true;
    game.ads().ShowInterstitial();
    // Delivers the opening events queued by the show before the capture starts, leaving the log
    // below to the close alone.
    game.Frame();
    LogCapture log;
    game.sdk.Emit(&AdEvents::interstitialClosed);
    game.Frame();
    EXPECT_EQ(game.sdk.Count("LoadInterstitial"), 2);
    const int load = log.LineOf("FakeAdSdk: LoadInterstitial");
    const int closed = log.LineOf("[Rv_Ads] InterstitialAdClosedEvent");
    // With `load` known to be 0 or more, the next check also fails if `closed` is negative.
    ASSERT_GE(load, 0);
    EXPECT_LT(load, closed);
}

TEST(Rv_Ads, TheBannerLoadsOnceAndIsThenOnlyShownAndHidden) {
    AdapterGame game;
    game.ads().ShowBanner();  // nothing has loaded yet: another one at the bottom
    EXPECT_EQ(game.sdk.Count("LoadBanner(bottom)"), 2);
    EXPECT_EQ(game.sdk.Count("DisplayBanner"), 0);

    game.sdk.Emit(&AdEvents::bannerLoaded);
    game.Frame();
    ASSERT_TRUE(game.ads().isLoadedBanner);
    // Marks where the recorded calls end now, so that the comparison below sees only those made by
    // the three banner calls.
    const std::size_t before = game.sdk.calls.size();
    game.ads().ShowBanner();
    game.ads().DestroyBanner();
    game.ads().ShowBanner();
    EXPECT_EQ(std::vector<std::string>(game.sdk.calls.begin() + long(before), game.sdk.calls.end()),
              (std::vector<std::string>{"DisplayBanner", "HideBanner", "DisplayBanner"}));
    // DestroyBanner only hides the banner and leaves the flag set, which is why the second
    // ShowBanner displays it without another load.
    EXPECT_TRUE(game.ads().isLoadedBanner);
}

TEST(Rv_Ads, LoadBannerKnowsTheTopAndTheBottomOnly) {
    AdapterGame game;
    struct Case {
        int position;
        std::vector<std::string> calls;
    };
    // Position 1 is the top and 2 the bottom. The neighbours 0 and 3 must reach the SDK with no
    // call at all.
    const Case cases[] = {{1, {"LoadBanner(top)"}}, {2, {"LoadBanner(bottom)"}}, {0, {}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        game.sdk.calls.clear();
        game.ads().LoadBanner(c.position);
        EXPECT_EQ(game.sdk.calls, c.calls);
    }
}

TEST(Rv_Ads, FailuresAreLoggedOnOneLineWithTheirCodeAndDescription) {
    AdapterGame game;
    using Failure = std::function<void(const AdError&)> AdEvents::*;
    struct Case {
        Failure event;
        const char* handler;
        spdlog::level::level_enum level;  // no fill is ordinary, a failed show is not
    };
    const Case cases[] = {
        {&AdEvents::interstitialLoadFailed, "InterstitialAdLoadFailedEvent", spdlog::level::info},
        {&AdEvents::interstitialShowFailed, "InterstitialAdShowFailedEvent", spdlog::level::warn},
        {&AdEvents::rewardedVideoShowFailed, "RewardedVideoAdShowFailedEvent", spdlog::level::warn},
        {&AdEvents::bannerLoadFailed, "BannerAdLoadFailedEvent", spdlog::level::info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // A new capture for each case keeps a line of an earlier case from satisfying the search.
        LogCapture log;
        // The line break in the description is deliberate: the checks below want the code and the
        // first part in a single log entry without a newline.
        game.sdk.Emit(c.event, AdError{509, "No ads to show\nsecond line"});
        game.Frame();
        // Kept in a local so that begin, end and the iterator found all belong to one container
        // that outlives the checks.
        auto lines = log.Lines();
        auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.text.find(c.handler) != std::string::npos;
        });
        ASSERT_NE(line, lines.end());
        EXPECT_EQ(line->level, c.level);
        EXPECT_EQ(line->text.rfind("[Rv_Ads] ", 0), 0u) << line->text;
        EXPECT_NE(line->text.find("509"), std::string::npos) << line->text;
        EXPECT_NE(line->text.find("No ads to show"), std::string::npos) << line->text;
        EXPECT_EQ(line->text.find('\n'), std::string::npos) << "one line";
    }
}

TEST(Rv_Ads, ThePausePassesThroughAndADestroyedAdapterLetsGo) {
    AdapterGame game;
    game.engine().ApplicationPause(true);
    game.engine().ApplicationPause(false);
    EXPECT_EQ(game.sdk.pauses, (std::vector<bool>{true, false}));

    game.engine().DestroyImmediate(game.engine().Find("Services"));
    // The fake clears the entry of an ended subscription, so 0 means that the adapter's
    // destruction unsubscribed it.
    EXPECT_EQ(game.sdk.subscriptions(), 0);
    EXPECT_FALSE(Rv_Ads::Current);
    game.sdk.Emit(&AdEvents::bannerLoaded);
    game.Frame();  // no handler is left to run
}
