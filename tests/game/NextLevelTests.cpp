// The next-level button after a solve.
#include "PlayHarness.h"

#include "shell/GameUIMgr.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"

using namespace playtest;

namespace {
// Follows the step after a solve: the stroke completes the level, 95 frames let the win display
// bring up the next-level button, and clicking it either loads a level or opens the popup. The
// stored curReachedlevel picks the starting level, so each test begins right at the end of the
// catalogue, at 1399 or 1400. An ASSERT in this helper leaves the helper alone, so the calling
// test carries on after a failed click.
void ClickNext(PlayHarness& h) {
    ASSERT_TRUE(engine::ClickControl(*h.game, *Vorlicket::MainUI::Ins->NextLv))
        << "the button is on screen";
}
}  // namespace

// 1399 is the highest start that still has a level after it. The solve itself raises _level to
// 1400, and the click then loads that level, stores it and resets the display.
TEST(NextLevel, LoadsTheNextLevelAndStoresIt) {
    PlayHarness h(
        [](engine::Store& s, Vorlicket::PlaySceneContent&) { s.SetInt("curReachedlevel", 1399); });
    h.Stroke(TopSide());
    h.Frames(95);
    ClickNext(h);
    auto* hud = Vorlicket::MainUI::Ins.Get();
    EXPECT_EQ(h.mgr()._level, 1400);
    EXPECT_EQ(h.store().GetInt("curReachedlevel"), 1400);
    EXPECT_EQ(h.data().LevelLoad, 1400);
    EXPECT_EQ(hud->Leveltext->text, "LEVEL 1400");
    EXPECT_FALSE(hud->NextLv->activeSelf());
    EXPECT_FALSE(hud->WinStar->activeSelf());
    EXPECT_TRUE(hud->sugg->activeSelf());
    // The drawer has to leave its completed state, or the stroke below could not solve the new
    // level.
    EXPECT_FALSE(h.drawer()._levelComplete);
    h.Stroke(TopSide());
    EXPECT_EQ(h.mgr()._level, 1401) << "the new level plays";
}

// Solving 1400 leaves no level to load, so the level object and the stored 1400 must both stay as
// they were; storing 1401 would make the next start open a level that does not exist.
TEST(NextLevel, PastTheLastLevelOpensThePopupAndLoadsNothing) {
    PlayHarness h(
        [](engine::Store& s, Vorlicket::PlaySceneContent&) { s.SetInt("curReachedlevel", 1400); });
    engine::Object* shown = h.mgr().newObj.Get();
    h.Stroke(TopSide());
    h.Frames(95);
    ClickNext(h);
    h.Frames(1);
    auto* hud = Vorlicket::MainUI::Ins.Get();
    EXPECT_TRUE(hud->Poppup->activeSelf());
    EXPECT_FALSE(hud->DrawLine->activeSelf());
    EXPECT_EQ(h.mgr().newObj.Get(), shown);
    EXPECT_EQ(h.store().GetInt("curReachedlevel"), 1400);
    EXPECT_EQ(Vorlicket::Popup::ins->message->text,
              "Congratulations, you have solved every level!");

    // The grid's last tile afterwards says that more are coming.
    ASSERT_TRUE(h.Click("BtnPopupReturn"));
    ASSERT_TRUE(h.Click("BtnLevelSelection"));
    ASSERT_TRUE(h.Click("BtnLevel1401"));
    EXPECT_TRUE(hud->Poppup->activeSelf());
    EXPECT_EQ(Vorlicket::Popup::ins->message->text, "More levels are on the way. Check back soon!");
}

TEST(NextLevel, ThePopupGrowsToFullSizeOnItsTenthFrameAndItsReturnHidesTheStar) {
    PlayHarness h(
        [](engine::Store& s, Vorlicket::PlaySceneContent&) { s.SetInt("curReachedlevel", 1400); });
    h.Stroke(TopSide());
    h.Frames(95);
    ClickNext(h);  // the click's release frame is the popup's first growth step
    auto* popup = Vorlicket::Popup::ins.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isPopup);
    engine::Object* body = popup->imagePopup.Get();
    // The body starts at 0.5 and gains 0.05 a frame, so the first step gives 0.55, the ninth 0.95
    // and the tenth 1.
    EXPECT_NEAR(body->localScale.x, 0.55f, 1e-5);
    h.Frames(8);
    EXPECT_LT(body->localScale.x, 1.0f) << "9th frame";
    h.Frames(1);
    // Compared exactly, since adding 0.05 over and over in floats need not land on 1. The five
    // further frames show that the growth stops there.
    EXPECT_EQ(body->localScale, (engine::Vec3{1, 1, 1})) << "exactly 1 on the 10th frame";
    h.Frames(5);
    EXPECT_EQ(body->localScale, (engine::Vec3{1, 1, 1}));

    engine::Object* star = Vorlicket::MainUI::Ins->WinStar.Get();
    ASSERT_TRUE(star->activeSelf());
    Vorlicket::GameCtr::GameUIManager::GameUIMgr::Ins->PopupreturnLvSelection();
    EXPECT_FALSE(popup->object().activeSelf());
    EXPECT_FALSE(popup->isPopup);
    // Closing puts the scale back to 0.5, so the next opening grows from the start again.
    EXPECT_EQ(body->localScale, (engine::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(star->activeSelf()) << "opened by the next-level button: the star goes";
}
