// The cadence settings: which mode the remote configuration picks, the timer that makes an
// interstitial due, the pause around a rewarded ad, and one instance for the whole run.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Game.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"
#include "services/AdsConfig.h"

using Vorlicket::AdsConfig;

namespace {

// A game whose scenes each hold an AdsConfig on an object of its own, on a remote record with
// these settings.
class CadenceGame {
public:
    // Puts the record in place before Boot, so the first AdsConfig starts with these settings. The
    // values 3 and 5 differ from each other, so a mix-up of the two fields would show. `scenes` is
    // the number of identical scenes, each making its own AdsConfig.
    explicit CadenceGame(int timeAutoShow, int scenes = 1) {
        RemoteConfigData record;
        record.data.Ads_TimeAutoShow = timeAutoShow;
        record.data.Ads_IndexShowAds = 3;
        record.data.Ads_LevelStartAds = 5;
        RemoteConfigManager::Config(record);
        std::vector<engine::SceneBuilder> list(std::size_t(scenes), [](engine::Engine& e) {
            e.CreateObject("AdsConfig")->AddComponent<AdsConfig>();
        });
        game_ = std::make_unique<engine::Game>(engine::Platform::CreateForTests(), list);
        game_->Boot(0);
    }
    // The record is held statically and would otherwise carry over into the next test.
    ~CadenceGame() { RemoteConfigManager::Forget(); }

    void Seconds(double s) {
        // Counts 60 frames to a second and rounds to the nearest whole frame: 1.9 gives 114
        // frames, 0.2 gives 12.
        for (int i = 0; i < int(s * 60 + 0.5); ++i) Frame();
    }
    void Frame() { game_->Frame(engine::Game::kHeadlessFrame); }
    engine::Engine& engine() { return game_->engine(); }
    AdsConfig& ads() { return *AdsConfig::Instance(); }

private:
    std::unique_ptr<engine::Game> game_;
};

}  // namespace

TEST(AdsConfig, TheRemoteSettingsPickTheMode) {
    struct Case {
        int timeAutoShow;
        bool timerMode;
    };
    // Timer mode needs a value above 0. A negative value selects counter mode but is still copied
    // unchanged.
    for (Case c : {Case{0, false}, Case{-4, false}, Case{1, true}, Case{30, true}}) {
        SCOPED_TRACE(c.timeAutoShow);
        CadenceGame game(c.timeAutoShow);
        game.Frame();
        EXPECT_EQ(game.ads().IsAutoShowAds(), c.timerMode);
        EXPECT_EQ(game.ads().timeAutoShowAds, c.timeAutoShow);
        EXPECT_EQ(game.ads().indexShowAds, 3);
        EXPECT_EQ(game.ads().levelStartShowAds, 5);
    }
}

TEST(AdsConfig, TheTimerMakesAnInterstitialDueAndWaitsWhileItIs) {
    CadenceGame game(2);
    game.Seconds(1.9);
    EXPECT_FALSE(game.ads().IsShowing());
    // Brings the total to 126 frames, or 2.1 seconds, just past the 2 second interval.
    game.Seconds(0.2);
    EXPECT_TRUE(game.ads().IsShowing());
    EXPECT_FLOAT_EQ(game.ads().timer, 0);
    game.Seconds(3);
    EXPECT_FLOAT_EQ(game.ads().timer, 0) << "the timer does not run while one is due";
    game.ads().IsShowing(false);  // a solved level took it
    game.Seconds(1);
    // The tolerance is slightly more than one frame of 1/60 second.
    EXPECT_NEAR(game.ads().timer, 1, 0.02);
}

TEST(AdsConfig, ARefreshPushesTheDueTimeBackAndKeepsOneAlreadyDue) {
    CadenceGame game(2);
    game.Seconds(1.8);
    TzNetWork::NetManager::OnCallback.Raise();
    // 3.6 seconds have passed in all, but only 1.8 since the refresh, so nothing is due until the
    // next 0.3 bring it to 2.1.
    game.Seconds(1.8);
    EXPECT_FALSE(game.ads().IsShowing()) << "the refresh restarted the timer";
    game.Seconds(0.3);
    EXPECT_TRUE(game.ads().IsShowing());
    TzNetWork::NetManager::OnCallback.Raise();
    EXPECT_TRUE(game.ads().IsShowing());
}

TEST(AdsConfig, ARewardedAdPausesTimerModeUntilTheMatchingCall) {
    {
        // The inner block destroys this game, and with it the held record, before the second game
        // sets its own.
        CadenceGame counter(0);
        counter.Frame();
        counter.ads().OnHandlerWhenRewardAds(true);
        counter.ads().OnHandlerWhenRewardAds(false);
        EXPECT_FALSE(counter.ads().IsAutoShowAds()) << "counter mode stays counter mode";
    }
    CadenceGame game(2);
    game.Frame();
    game.ads().OnHandlerWhenRewardAds(true);
    EXPECT_FALSE(game.ads().IsAutoShowAds());
    // Longer than the 2 second interval, so a timer still running would have made one due.
    game.Seconds(3);
    EXPECT_FALSE(game.ads().IsShowing()) << "paused: nothing becomes due";
    game.ads().OnHandlerWhenRewardAds(false);
    EXPECT_TRUE(game.ads().IsAutoShowAds());
    game.ads().OnHandlerWhenRewardAds(false);
    EXPECT_TRUE(game.ads().IsAutoShowAds()) << "a second resume changes nothing";
}

TEST(AdsConfig, ACopyInALaterSceneGoesWithItsObjectAndIsNeverCalledAgain) {
    CadenceGame game(2, 2);
    game.Frame();
    AdsConfig* first = &game.ads();
    game.engine().LoadScene(1);
    game.Frame();
    game.Frame();
    // The first instance survives the scene change; the copy made by the second scene is the one
    // that goes.
    EXPECT_EQ(&game.ads(), first);
    EXPECT_EQ(game.engine().FindObjectsOfType<AdsConfig>().size(), 1u);
    // The copy subscribed as it woke; raising now must reach only the live one.
    game.Seconds(1);
    // Raised about one second in, when the timer is well above 0 but short of 2, so the reset to 0
    // is clearly the live instance's response.
    TzNetWork::NetManager::OnCallback.Raise();
    EXPECT_FLOAT_EQ(game.ads().timer, 0);
}
