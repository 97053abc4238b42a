// The interstitial cadence in play: the decision one second after each solved level, in counter
// mode (every indexShowAds solves, from the starting level on, counted in the store) and in timer
// mode (the interstitial made due by the timer goes at the next solve), and the level-selection
// hook.
#include "ServicesPlay.h"

#include "engine/store/Store.h"
#include "services/VariableSystem.h"
#include "tests/support/TempDir.h"

using namespace playtest;
using Vorlicket::VariableSystem;

namespace {

// Plays solved levels in a ServicesPlay, whose first argument edits the remote record and whose
// second, where given, seeds the store before play starts. The tests then read back three things:
// the interstitials asked for, the stored MatchPlayNumber and the log. Counter puts the record in
// counter mode by setting Ads_TimeAutoShow to 0, so a test that wants its own time has to set it
// after the call. Several tests pick periods and waits that put the decision, one second after a
// solve, clearly on one side of the due time.
void Counter(DataRemote& d, int every, int fromLevel) {
    d.Ads_TimeAutoShow = 0;
    d.Ads_IndexShowAds = every;
    d.Ads_LevelStartAds = fromLevel;
}

// The values are captured by copy because the lambda runs after this call has returned. A best of
// 0 writes no SaveLlMax at all, so the store looks like one in which no level was solved.
ServicesPlay::Prepare Stored(int counter, int levelToOpen = 1, int best = 0) {
    return [=](engine::Store& s, Vorlicket::PlaySceneContent&) {
        s.SetInt("MatchPlayNumber", counter);
        s.SetInt("curReachedlevel", levelToOpen);
        if (best > 0) s.SetInt("SaveLlMax", best);
    };
}

}  // namespace

TEST(Cadence, CounterModeCountsFromTheStartingLevelAndAsksAtEveryThirdSolve) {
    ServicesPlay play([](DataRemote& d) { Counter(d, 3, 5); }, Stored(0));
    struct Step {
        int level, counter, interstitials;
    };
    // Consecutive levels, since SolveAndGoOn moves on by one; the interstitials are a running
    // total. Levels 1 to 4 lie below the starting level 5 and leave the counter at 0. Level 5
    // makes it 1, level 6 makes it 2, and level 7 makes it 3, which asks and resets it to 0.
    for (Step s : {Step{1, 0, 0}, Step{2, 0, 0}, Step{3, 0, 0}, Step{4, 0, 0}, Step{5, 1, 0},
                   Step{6, 2, 0}, Step{7, 0, 1}}) {
        SCOPED_TRACE(s.level);
        ASSERT_EQ(play.h.mgr()._level, s.level);
        ASSERT_TRUE(play.SolveAndGoOn());
        EXPECT_EQ(VariableSystem::MatchPlayNumber(), s.counter);
        EXPECT_EQ(play.Interstitials(), s.interstitials);
    }
    // The check is logged for a solve that does not count too: 4 is still below the starting
    // level.
    EXPECT_TRUE(play.log.Contains("===============CHECK ADS-> LEVEL MAX: 4"));
    EXPECT_TRUE(play.log.Contains("=================> Match played Number: 3"));
    EXPECT_FALSE(play.log.Contains("=================> Match played Number: 4"));
}

TEST(Cadence, TheTimeSettingPicksTheModeAndTimerModeLeavesTheCounterAlone) {
    struct Case {
        int timeAutoShow;
        int counterAfter;  // from a stored 2, asking at every third solve
    };
    // Both modes end with one interstitial here, so the counter tells them apart. In counter mode
    // the stored 2 becomes 3, which asks and resets to 0; in timer mode it stays 2. A time of -1
    // is counter mode like 0, as timer mode starts at 1.
    for (Case c : {Case{0, 0}, Case{-1, 0}, Case{1, 2}}) {
        SCOPED_TRACE(c.timeAutoShow);
        ServicesPlay play(
            [&](DataRemote& d) {
                // Must come first: Counter sets the time to 0 and would wipe out the case's value.
                Counter(d, 3, 1);
                d.Ads_TimeAutoShow = c.timeAutoShow;
            },
            Stored(2));
        EXPECT_EQ(play.cadence().IsAutoShowAds(), c.timeAutoShow >= 1);
        play.Seconds(1);  // in timer mode one is due by now
        ASSERT_TRUE(play.SolveAndGoOn());
        EXPECT_EQ(play.Interstitials(), 1);
        EXPECT_EQ(VariableSystem::MatchPlayNumber(), c.counterAfter);
    }
}

TEST(Cadence, AnIndexOfOneOrLessAsksAtEveryCountedSolve) {
    // One counted solve takes the counter from 0 to 1, which already reaches each of these
    // indexes, so it is back at 0 after the first solve and after the second.
    for (int every : {1, 0, -2}) {
        SCOPED_TRACE(every);
        ServicesPlay play([&](DataRemote& d) { Counter(d, every, 1); }, Stored(0));
        for (int solved = 1; solved <= 2; ++solved) {
            ASSERT_TRUE(play.SolveAndGoOn());
            EXPECT_EQ(play.Interstitials(), solved);
            EXPECT_EQ(VariableSystem::MatchPlayNumber(), 0);
        }
    }
}

TEST(Cadence, TheDecisionComesOneSecondAfterTheSolve) {
    ServicesPlay play([](DataRemote& d) { Counter(d, 1, 1); });
    ASSERT_TRUE(play.Solve());
    // Time is measured from here frame by frame; the two-second limit ends the loop when no
    // interstitial comes, so the test fails instead of hanging.
    const double solvedAt = play.now();
    while (play.Interstitials() == 0 && play.now() - solvedAt < 2) play.h.Frames(1);
    EXPECT_EQ(play.Interstitials(), 1);
    // The small tolerance absorbs rounding in the summed frame times; the upper bound allows the
    // decision to be less than one frame late.
    EXPECT_GE(play.now() - solvedAt, 1.0 - 1e-6);
    EXPECT_LT(play.now() - solvedAt, 1.0 + engine::Game::kHeadlessFrame);
}

TEST(Cadence, AReplayedLevelCountsOnTheBestLevelSolved) {
    // Level 3 again, with level 8 solved before: counted although 3 is below the starting level.
    ServicesPlay play([](DataRemote& d) { Counter(d, 3, 5); }, Stored(0, 3, 8));
    // The best level, 8, is compared with the starting level 5, not the 3 being played, so the
    // counter goes from 0 to 1.
    ASSERT_TRUE(play.SolveAndGoOn());
    EXPECT_EQ(VariableSystem::MatchPlayNumber(), 1);
    EXPECT_TRUE(play.log.Contains("===============CHECK ADS-> LEVEL MAX: 8"));
}

TEST(Cadence, TheCounterSurvivesARestartInTheMiddleOfACycle) {
    testsupport::TempDir dir;
    // Both runs open the same file. The inner block destroys the first run before the second opens
    // it, and the folder, declared first, outlives both.
    auto onFile = [&](engine::Platform& p) { p.store = engine::Store::Open(dir / "prefs.db"); };
    auto every3 = [](DataRemote& d) { Counter(d, 3, 1); };
    {
        ServicesPlay first(every3, {}, onFile);
        ASSERT_TRUE(first.SolveAndGoOn());
        ASSERT_TRUE(first.SolveAndGoOn());
        EXPECT_EQ(VariableSystem::MatchPlayNumber(), 2);
    }
    // No Prepare is passed: seeding a counter here would overwrite the 2 that the first run left
    // in the file.
    ServicesPlay second(every3, {}, onFile);
    EXPECT_EQ(VariableSystem::MatchPlayNumber(), 2);
    ASSERT_TRUE(second.SolveAndGoOn());
    EXPECT_EQ(second.Interstitials(), 1) << "the third solve over both runs";
    EXPECT_EQ(VariableSystem::MatchPlayNumber(), 0);
}

TEST(Cadence, TwoSolvesAfterTheInterstitialBecameDueAskForOne) {
    ServicesPlay play([](DataRemote& d) { d.Ads_TimeAutoShow = 20; }, Stored(5));
    // Half a second past the 20 s period, so one interstitial is due before the first solve.
    play.Seconds(20.5);
    ASSERT_TRUE(play.cadence().IsShowing());
    ASSERT_TRUE(play.SolveAndGoOn());
    ASSERT_TRUE(play.SolveAndGoOn());
    // Leaves room for a late second request to show up before the total is checked.
    play.Seconds(1);
    EXPECT_EQ(play.Interstitials(), 1);
    EXPECT_FALSE(play.cadence().IsShowing());
    EXPECT_EQ(VariableSystem::MatchPlayNumber(), 5) << "timer mode leaves the counter alone";
}

TEST(Cadence, ARefreshShortlyBeforeTheDueTimePutsItAFullPeriodOff) {
    // With a period of 4 s the interstitial is due at 4 s, before the decision at about 5 s. A
    // refresh at 3.5 s moves that to 7.5 s, after the decision, so nothing is asked for.
    for (bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed);
        ServicesPlay play([](DataRemote& d) { d.Ads_TimeAutoShow = 4; });
        play.Seconds(3.5);
        if (refreshed) TzNetWork::NetManager::OnCallback.Raise();
        ASSERT_TRUE(play.SolveAndGoOn());  // decided about 5 s into the run
        EXPECT_EQ(play.Interstitials(), refreshed ? 0 : 1);
    }
}

TEST(Cadence, WithoutAFacadeTheTurnIsUsedUpAllTheSame) {
    for (int timeAutoShow : {0, 1}) {
        SCOPED_TRACE(timeAutoShow);
        ServicesPlay play(
            [&](DataRemote& d) {
                Counter(d, 2, 1);
                d.Ads_TimeAutoShow = timeAutoShow;
            },
            Stored(1));
        // Removed at once, so that the facade is already gone when the next line checks it. The
        // stored 1 and the index 2 make the coming solve a turn in counter mode.
        play.h.engine().DestroyImmediate(&play.facade().object());
        ASSERT_FALSE(Vorlicket::Rv_Interface::current);
        // A full period for the timer case, so that an interstitial is due and can be used up.
        play.Seconds(1);
        ASSERT_TRUE(play.SolveAndGoOn());
        EXPECT_EQ(play.Interstitials(), 0);
        if (timeAutoShow == 0)
            EXPECT_EQ(VariableSystem::MatchPlayNumber(), 0) << "reset at the turn";
        else
            EXPECT_FALSE(play.cadence().IsShowing()) << "the due interstitial is used up";
    }
}

TEST(Cadence, ARewardedVideoPausesTimerModeAndARefreshMeanwhileRecomputesIt) {
    ServicesPlay play([](DataRemote& d) { d.Ads_TimeAutoShow = 2; });
    Vorlicket::AdsConfig& ads = play.cadence();
    ads.OnHandlerWhenRewardAds(true);
    // Longer than the 2 s period: a timer still running would have made one due.
    play.Seconds(3);
    EXPECT_FALSE(ads.IsShowing()) << "paused: nothing became due";
    ads.OnHandlerWhenRewardAds(false);
    // Just over a whole period, enough even if the time starts afresh at the resume.
    play.Seconds(2.1);
    EXPECT_TRUE(ads.IsShowing()) << "resumed";

    // A refresh during the video switches timer mode back on by the settings at once...
    ads.IsShowing(false);
    ads.OnHandlerWhenRewardAds(true);
    TzNetWork::NetManager::OnCallback.Raise();
    EXPECT_TRUE(ads.IsAutoShowAds());
    ads.OnHandlerWhenRewardAds(false);
    EXPECT_TRUE(ads.IsAutoShowAds());
    EXPECT_FALSE(ads.isChangeByReward);

    // ... and one that turns to counter mode is not undone by the video's end.
    ads.OnHandlerWhenRewardAds(true);
    // The new record arrives while the video has timer mode paused; the end of the video must keep
    // the new mode and not restore the one it paused.
    RemoteRecord::Arrives([](DataRemote& d) { d.Ads_TimeAutoShow = 0; });
    ads.OnHandlerWhenRewardAds(false);
    EXPECT_FALSE(ads.IsAutoShowAds());
    EXPECT_FALSE(ads.isChangeByReward);
}

TEST(Cadence, TheLevelSelectionHookAsksAfterAFifthOfASecondWhenItsCountAllows) {
    struct Case {
        int every;    // the facade's indexShowAds
        int counted;  // the HUD's index_Ads
        bool asks;
    };
    // An index of 1 asks with nothing counted yet, while 3 needs a count of three and not two. An
    // index of 0 does not ask, although the count equals it.
    for (Case c : {Case{1, 0, true}, Case{3, 2, false}, Case{3, 3, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.every << " " << c.counted);
        ServicesPlay play([&](DataRemote& d) { d.indexShowAds = c.every; });
        play.hud().index_Ads = c.counted;
        play.h.checker().ShowinterAds();
        // The two waits bracket the 0.2 s delay: 0.15 s is short of it, and 0.25 s in total is
        // past it.
        play.Seconds(0.15);
        EXPECT_EQ(play.Interstitials(), 0) << "not before 0.2 s";
        play.Seconds(0.1);
        EXPECT_EQ(play.Interstitials(), c.asks ? 1 : 0);
        // Asking starts the count again from 0; a refusal leaves it as it was.
        EXPECT_EQ(play.hud().index_Ads, c.asks ? 0 : c.counted);
    }
}

TEST(Cadence, ACadenceMadeByTheFirstDecisionDecidesOnTheConfiguredSettings) {
    // No scene made the settings' object (the loading scene does in the game): the first
    // decision makes it, and it must answer with the remote settings, not with empty ones.
    RemoteRecord record([](DataRemote& d) { d.Ads_TimeAutoShow = 30; });
    engine::log::LogCapture log;
    PlayHarness h([&](engine::Store& s, Vorlicket::PlaySceneContent&) { record.Install(s); });
    h.engine().CreateObject("Rv_Ads")->AddComponent<Vorlicket::Rv_Ads>();
    h.Stroke(TopSide());
    // 70 frames are about 1.17 s at 60 a second, past the decision one second after the solve.
    h.Frames(70);
    ASSERT_NE(Vorlicket::AdsConfig::Instance(), nullptr);
    EXPECT_TRUE(Vorlicket::AdsConfig::Instance()->IsAutoShowAds());
    // Nothing is due so early in a 30 s period. Settings with a time of 0 would mean counter mode
    // instead, where a low index asks at the first counted solve.
    EXPECT_EQ(log.LinesWith("=======================Show interads"), 0);
}
