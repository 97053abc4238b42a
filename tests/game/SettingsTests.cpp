// Leaving the level for the settings and coming back.
#include "PlayHarness.h"

#include "shell/Confetti.h"
#include "shell/GameUIMgr.h"
#include "shell/MainUI.h"

using namespace playtest;
using Vorlicket::GameCtr::GameUIManager::GameUIMgr;

TEST(Settings, OpeningStopsTheTimerClearsTheStrokeAndTheCelebration) {
    PlayHarness h;
    h.Frames(30);
    auto s = TopSide();
    h.Press(s.front());
    h.Move(s[5]);
    EXPECT_TRUE(h.drawer().currentLine);
    GameUIMgr::Ins->_OnclickSetting();
    h.Release(s[5]);  // the finger comes up on the panel
    EXPECT_FALSE(h.mgr().istime);
    EXPECT_EQ(h.mgr().timeCheckLog, 0);
    EXPECT_FALSE(h.drawer().currentLine) << "the stroke is cleared";
    EXPECT_FALSE(Vorlicket::MainUI::Ins->object().activeSelf()) << "the HUD is hidden";
    EXPECT_FALSE(h.drawer().object().activeSelf()) << "no drawing behind the settings";

    GameUIMgr::Ins->backSetting();
    Vorlicket::MainUI::Ins->Show(true);
    h.Frames(60);
    EXPECT_EQ(h.mgr().timeCheckLog, 0) << "returning does not restart the timer";
    h.Stroke(TopSide());
    EXPECT_EQ(h.mgr()._level, 2);
    EXPECT_EQ(h.checker().timeLogLine, 0) << "the solve logs 0 seconds";

    ASSERT_NE(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr);
    GameUIMgr::Ins->_OnclickSetting();
    EXPECT_EQ(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr)
        << "the celebration goes at once";
}
