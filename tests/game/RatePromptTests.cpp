// The rating prompt in play: its schedule after solved levels (the first prompt on solving the
// configured level, then every N solves, until the player taps a star), the stars' looks, the
// close step and the hand-over to the store, and the panel taking the presses over the level.
#include <string>

#include "ServicesPlay.h"
#include "engine/render/UiSystem.h"
#include "engine/store/Store.h"
#include "services/Popuprate.h"
#include "tests/support/TempDir.h"

using namespace playtest;
using Vorlicket::Popuprate;

namespace {

// Plays levels through ServicesPlay with the prompt's two schedule numbers set by Rating and the
// stored progress set by Progress, then watches the panel, the stars, the stored flags and the
// opened addresses. Rate and Panel look up the prompt of the game now running, so they may be
// called only while a ServicesPlay is alive. Time moves just by running frames, which is why the
// delays can be checked to within one frame.
constexpr const char* kStoreHost = "https://store.example.com";
constexpr const char* kStorePage =
    "https://store.example.com/store/apps/details?id=com.example.app";

// The returned function runs after this call has ended, so it copies both numbers. Rating(10, 10)
// means a first prompt at level 10 and then one at each tenth solve.
std::function<void(DataRemote&)> Rating(int first, int every) {
    return [=](DataRemote& d) {
        d.Rate_levelStartShow = first;
        d.Rate_indexShow = every;
    };
}

// With `best` left at 0 the SaveLlMax key is not written at all, which leaves the store as a new
// player would have it.
ServicesPlay::Prepare Progress(int levelToOpen, int best = 0) {
    return [=](engine::Store& s, Vorlicket::PlaySceneContent&) {
        s.SetInt("curReachedlevel", levelToOpen);
        if (best > 0) s.SetInt("SaveLlMax", best);
    };
}

Popuprate& Rate() {
    return *Popuprate::ins.Get();
}
engine::Object& Panel() {
    return *Rate().PopupRateStar.Get();
}

// Solves the level on screen, lets the schedule run (0.5 s), says whether the prompt came, and
// goes on to the next level (closing an open prompt with "not now" first).
bool SolveAndSeeThePrompt(ServicesPlay& play) {
    EXPECT_TRUE(play.Solve());
    // 0.6 s is a little past the 0.5 s delay, so a prompt that is due has opened by the time the
    // panel is read.
    play.Seconds(0.6);
    const bool shown = Panel().activeSelf();
    if (shown) {
        EXPECT_TRUE(play.h.Click("BtnRateLater"));
    }
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_TRUE(play.Next());
    return shown;
}

// Whether star `i` (0-based) has its chosen look: its own image shown, its first child's hidden.
bool Chosen(int i) {
    engine::Image& star = *Rate().imageStar[std::size_t(i)].Get();
    const bool unchosenShown = star.object().GetChild(0)->GetComponent<engine::Image>()->enabled();
    EXPECT_NE(star.enabled(), unchosenShown) << "star " << i + 1 << " shows one look at a time";
    return star.enabled();
}

// Whether `o` is the panel or lies on it.
bool InPanel(const engine::Object* o) {
    // Climbs the parent chain from the object that was hit; a null object, meaning nothing was
    // hit, skips the loop and gives false.
    for (; o; o = o->parent())
        if (o == &Panel()) return true;
    return false;
}

}  // namespace

// The first prompt hangs on the level number, the later ones on a count of solves that starts
// after it. With a start at level 10, the prompts come after 10, 20 and 30.
TEST(RatePrompt, FirstHalfASecondAfterLevelTenThenAtEveryTenthSolve) {
    ServicesPlay play(Rating(10, 10), Progress(10));
    ASSERT_EQ(Rate().imageStar.size(), 5u);
    ASSERT_FALSE(Panel().activeSelf());
    ASSERT_TRUE(play.Solve());
    const double solvedAt = play.now();
    while (!Panel().activeSelf() && play.now() - solvedAt < 1) play.h.Frames(1);
    EXPECT_TRUE(Panel().activeSelf());
    // The small allowance absorbs rounding in the summed frame times. The upper bound lets the
    // panel open on the first frame at or after 0.5 s, but no later.
    EXPECT_GE(play.now() - solvedAt, 0.5 - 1e-6);
    EXPECT_LT(play.now() - solvedAt, 0.5 + engine::Game::kHeadlessFrame);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Chosen(i));
    EXPECT_EQ(play.h.store().GetInt("isshowrate"), 1);
    ASSERT_TRUE(play.h.Click("BtnRateLater"));
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_EQ(play.h.store().GetInt("isRate"), 0) << "not now is no rating: the prompt comes back";
    ASSERT_TRUE(play.Next());

    // index_rate climbs from 1 to 9 and returns to 0 on the tenth solve, the same solve that shows
    // the prompt, hence the remainder by 10 in both checks.
    for (int further = 1; further <= 20; ++further) {
        SCOPED_TRACE(further);
        EXPECT_EQ(SolveAndSeeThePrompt(play), further % 10 == 0);
        EXPECT_EQ(play.hud().index_rate, further % 10);
    }
}

TEST(RatePrompt, AfterAStarTapItNeverComesAgainAlsoAfterARestart) {
    // Declared before both games so that the folder with the store file outlives them.
    testsupport::TempDir dir;
    auto onFile = [&](engine::Platform& p) { p.store = engine::Store::Open(dir / "prefs.db"); };
    {
        // The inner block ends this game, and with it its store, before the second one opens the
        // same file.
        ServicesPlay first(Rating(1, 2), Progress(1), onFile);
        ASSERT_TRUE(first.Solve());
        first.Seconds(0.6);
        ASSERT_TRUE(Panel().activeSelf());
        ASSERT_TRUE(first.h.Click("Star3"));
        first.Seconds(0.2);
        EXPECT_FALSE(Panel().activeSelf());
        EXPECT_EQ(first.h.store().GetInt("isRate"), 1);
        ASSERT_TRUE(first.Next());
        // With a prompt due at every second solve, four turns give 1, 0, 1, 0: two prompts would
        // have come, and the stored rating holds both back.
        for (int turn : {1, 2, 3, 4}) {
            SCOPED_TRACE(turn);
            EXPECT_FALSE(SolveAndSeeThePrompt(first));
            EXPECT_EQ(first.hud().index_rate, turn % 2) << "the schedule still turns";
        }
    }
    // The empty Prepare writes no keys, so the second game sees just what the first one saved.
    ServicesPlay second(Rating(1, 2), {}, onFile);
    EXPECT_TRUE(Rate().isRate);
    EXPECT_TRUE(Rate().isshowrate);
    for (int turn : {1, 2}) {
        SCOPED_TRACE(turn);
        EXPECT_FALSE(SolveAndSeeThePrompt(second));
        EXPECT_EQ(second.hud().index_rate, turn % 2);
    }
}

TEST(RatePrompt, StarsCloseThePanelAtATenthOfASecondAndFiveOpenTheStoreAtAFifth) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);
        ServicesPlay play(Rating(1, 10), Progress(1));
        // Set before the tap, because the address is needed when the fifth star hands over to the
        // store.
        play.facade().settings.storeHost = kStoreHost;
        ASSERT_TRUE(play.Solve());
        play.Seconds(0.6);
        ASSERT_TRUE(Panel().activeSelf());

        ASSERT_TRUE(play.h.Click("Star" + std::to_string(stars)));
        EXPECT_EQ(play.h.store().GetInt("isRate"), 1);
        // Tapping star n lights stars 1 to n: for 3, indices 0 to 2 are chosen while 3 and 4 are
        // not.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Chosen(i), i < stars) << "star " << i + 1;
        const double tappedAt = play.now();
        while (Panel().activeSelf() && play.now() - tappedAt < 1) play.h.Frames(1);
        EXPECT_NEAR(play.now() - tappedAt, 0.1, engine::Game::kHeadlessFrame);
        // The stars go back to their unchosen look as the panel closes, so a later opening would
        // not show the old choice.
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(Chosen(i)) << "star " << i + 1;
        EXPECT_TRUE(play.device().openedUrls.empty()) << "not before 0.2 s";

        // Adds to the tenth of a second already run, which reaches the 0.2 s at which the store
        // opens.
        play.Seconds(0.1);
        const bool rated = stars == 5;
        EXPECT_EQ(play.log.Contains("RATE IN GOOGLE PLAY"), rated);
        // Comparing whole lists also catches a second opening: five stars must give exactly one
        // address, fewer stars none.
        EXPECT_EQ(play.device().openedUrls,
                  rated ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
        EXPECT_FALSE(Panel().activeSelf());
    }
}

// The best level is 30 in each case, so the schedule goes by the level being played and not by the
// best one reached. It must match exactly: 9 and 11 show nothing, 10 does.
TEST(RatePrompt, APlayerPastTheFirstPromptsLevelMeetsItOnlyByReplayingIt) {
    struct Case {
        int level;
        bool shown;
    };
    for (Case c : {Case{11, false}, Case{9, false}, Case{10, true}}) {
        SCOPED_TRACE(c.level);
        ServicesPlay play(Rating(10, 10), Progress(c.level, 30));
        ASSERT_TRUE(play.Solve());
        play.Seconds(0.6);
        EXPECT_EQ(Panel().activeSelf(), c.shown);
        EXPECT_EQ(play.hud().index_rate, 0) << "nothing counts before the first prompt";
        EXPECT_EQ(Rate().isshowrate, c.shown);
    }
}

TEST(RatePrompt, AnOpenPanelTakesThePressesOverTheLevel) {
    ServicesPlay play(Rating(10, 10));
    // Opens the panel directly, without a solve, so the level underneath is still unsolved and a
    // stroke that got through would complete it.
    Rate().PresentPrompt();
    ASSERT_TRUE(Panel().activeSelf());
    engine::Engine& e = play.h.engine();
    const float w = float(e.screenWidth), hgt = float(e.screenHeight);
    // Two points lie 2 pixels inside opposite corners and one at mid-width near an edge, so the
    // dim has to reach across the whole screen.
    for (engine::Vec2 at :
         {engine::Vec2{2, 2}, engine::Vec2{w - 2, hgt - 2}, engine::Vec2{w / 2, 40}})
        EXPECT_TRUE(InPanel(e.services.ui->HitTest(at))) << "the dim takes " << at.x << " " << at.y;
    play.h.Stroke(TopSide());
    EXPECT_FALSE(play.h.drawer()._levelComplete) << "solved behind the rating prompt";
    EXPECT_FALSE(play.h.drawer().currentLine) << "a stroke started under the panel";
    ASSERT_TRUE(play.h.Click("Star1"));
    play.Seconds(0.2);
    ASSERT_FALSE(Panel().activeSelf());
    // The stroke that did nothing under the panel works once it has closed, so the earlier result
    // came from the panel and not from a level that cannot be solved.
    EXPECT_TRUE(play.Solve());
}
