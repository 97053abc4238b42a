// The hint button, the tutorial hand and the celebration after a solve.
#include "PlayHarness.h"
#include "engine/render/Text.h"

#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "game/HandHints.h"
#include "services/Rv_Ads.h"
#include "shell/Confetti.h"
#include "shell/GameUIMgr.h"
#include "shell/MainUI.h"

using namespace playtest;
using Vorlicket::GameCtr::GameUIManager::GameUIMgr;

namespace {
// Checks the help around a drawing: hint markers, the tutorial hand, the tutorial line and the
// confetti after a solve. The level number decides which help appears, so it is stored as
// curReachedlevel before the scene starts. A test then draws strokes, since a failed one can bring
// the hand and a solve clears the help away. The singletons used here belong to the running game,
// so a harness must be alive. The harness is built directly in the caller's variable, so returning
// it neither copies nor moves it.
PlayHarness AtLevel(int level) {
    return PlayHarness([level](engine::Store& s, Vorlicket::PlaySceneContent&) {
        s.SetInt("curReachedlevel", level);
    });
}
// Counts the points whose image is enabled; a point with no image counts as hidden. The points
// exist whether or not a hint was given, so their number alone would say nothing.
int MarkersShown(PlayHarness& h) {
    int shown = 0;
    for (auto& p : h.checker().Points)
        if (auto* image = p->GetComponent<engine::Image>(); image && image->enabled()) ++shown;
    return shown;
}
// Looked up on every call, since a test may run several games one after another and a kept pointer
// would outlive its own.
engine::Object* Hand() {
    return &Vorlicket::HandHints::ins->object();
}
}  // namespace

TEST(Hints, FreeOnLevelFiveThroughAnAdOnLevelSix) {
    {
        // The block ends this game before the one on level 6 starts, so the singletons used below
        // are the second game's.
        PlayHarness h = AtLevel(5);
        h.Stroke({{-2.5f, -4}, {-2.3f, -4}});  // a thrown-away stroke shows the hand on level 5
        ASSERT_TRUE(Hand()->activeSelf());
        GameUIMgr::Ins->Hints();
        EXPECT_EQ(MarkersShown(h), 3);
        // A hint also sets the size of the points, not just their visibility.
        EXPECT_EQ(h.checker().Points[0]->size, (engine::Vec2{20, 20}));
        EXPECT_FALSE(Hand()->activeSelf());
        GameUIMgr::Ins->Hints();  // twice changes nothing
        EXPECT_EQ(MarkersShown(h), 3);
        h.Stroke(TopSide());
        EXPECT_EQ(MarkersShown(h), 0) << "a solve hides the markers";
    }
    PlayHarness h = AtLevel(6);
    ASSERT_TRUE(Vorlicket::Rv_Ads::Current) << "the kept Services object carries the adapter";
    GameUIMgr::Ins->Hints();
    // Gives a video the time to start and report back before the markers are counted.
    h.Frames(2);
    EXPECT_EQ(MarkersShown(h), 0) << "the test platform has no video to show: nothing is granted";
    GameUIMgr::Ins->CallbackRewardSuccess();  // what the close of a video watched to the end does
    EXPECT_EQ(MarkersShown(h), 3);
}

TEST(Hints, TheHandShowsAfterReleasesOnTheFirstFiveLevels) {
    struct Case {
        int level;
        bool shownAfterRelease;
    } cases[] = {{1, true}, {5, true}, {6, false}, {8, false}};
    // Levels 5 and 6 are the two sides of the limit. Each case has a new game, so no hand is left
    // over from the one before.
    for (const auto& c : cases) {
        PlayHarness h = AtLevel(c.level);
        EXPECT_FALSE(Hand()->activeSelf()) << "hidden when the scene starts";
        // From the state opposite to the one expected, so the release must change it.
        Hand()->SetActive(!c.shownAfterRelease);
        h.Stroke({{0, 0.6f}, {0.3f, 0.6f}});  // judged and failed
        EXPECT_EQ(Hand()->activeSelf(), c.shownAfterRelease) << "level " << c.level;
        if (c.level <= 5) {
            engine::Vec3 before = Hand()->position();
            // Half a second, enough for the hand to have left the place noted above.
            h.Frames(30);
            EXPECT_NE(Hand()->position(), before) << "the hand moves along the part";
            h.Stroke(TopSide());
            EXPECT_FALSE(Hand()->activeSelf()) << "a solve on levels 1 to 5 hides it";
        }
    }
}

TEST(Celebration, ABurstAfterASolveThatGoesAwayAfterFiveSeconds) {
    PlayHarness h;
    EXPECT_EQ(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr);
    h.Stroke(TopSide());
    ASSERT_NE(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr);
    // The manager keeps hold of the burst in par, which must be empty again once the burst is
    // gone.
    EXPECT_TRUE(GameUIMgr::Ins->par);
    // 270 frames are 4.5 s, so the burst is still there; the 40 below make 310, about 5.2 s, just
    // past its five seconds.
    h.Frames(60 * 5 - 30);
    EXPECT_NE(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr);
    h.Frames(40);
    EXPECT_EQ(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr);
    EXPECT_FALSE(GameUIMgr::Ins->par);
    GameUIMgr::Ins->DestroyPar();  // nothing left: does nothing
}

TEST(Celebration, TheNextLevelRemovesItAtOnce) {
    PlayHarness h;
    h.Stroke(TopSide());
    // About 1.6 s, well short of five, so the burst cannot have ended by itself. No frame runs
    // between NextLV and the check: the removal must happen within the call.
    h.Frames(95);
    Vorlicket::MainUI::Ins->NextLV();
    EXPECT_EQ(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr);
}

TEST(TutorialLine, ShowsOnTheFirstThreeLevelsUntilTheLevelIsSolved) {
    // Levels 3 and 4 are the two sides of the limit. On level 4 the object still has to exist: the
    // line is hidden there, not missing.
    for (int level : {1, 3, 4}) {
        SCOPED_TRACE(level);
        PlayHarness h([level](engine::Store& s, Vorlicket::PlaySceneContent&) {
            s.SetInt("curReachedlevel", level);
        });
        engine::Object* o = engine::FindObjectByName(h.engine(), "TutorialLine");
        ASSERT_NE(o, nullptr);
        auto* text = o->GetComponentInChildren<engine::Text>();
        EXPECT_EQ(text->text, "Draw the missing part in one stroke");
        // Asks for the state in the scene, so a line under a hidden parent counts as hidden even
        // if its own switch is on.
        EXPECT_EQ(text->IsActiveAndEnabled(), level <= 3);
        h.Stroke(TopSide());
        h.Frames(1);
        EXPECT_FALSE(text->IsActiveAndEnabled()) << "solved";
    }
}
