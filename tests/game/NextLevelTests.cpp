// The next-level button after a solve.
#include "PlayHarness.h"

#include "engine/render/UiSystem.h"
#include "shell/MainUI.h"

using namespace playtest;

namespace {
void ClickNext(PlayHarness& h) {
    auto* next = Vorlicket::MainUI::Ins->NextLv.Get();
    auto px = h.engine().services.ui->ScreenPointOf(*next);
    ASSERT_TRUE(px.has_value());
    auto& in = h.game->input();
    in.BeginFrame();
    in.PointerDown(*px);
    h.game->Frame(engine::Game::kHeadlessFrame);
    in.BeginFrame();
    in.PointerUp(*px);
    h.game->Frame(engine::Game::kHeadlessFrame);
}
}  // namespace

TEST(NextLevel, LoadsTheNextLevelAndStoresIt) {
    PlayHarness h([](engine::Store& s, Vorlicket::PlaySceneContent&) { s.SetInt("curReachedlevel", 1399); });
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
    EXPECT_FALSE(h.drawer()._levelComplete);
    h.Stroke(TopSide());
    EXPECT_EQ(h.mgr()._level, 1401) << "the new level plays";
}

TEST(NextLevel, PastTheLastLevelOpensThePopupAndLoadsNothing) {
    PlayHarness h([](engine::Store& s, Vorlicket::PlaySceneContent&) { s.SetInt("curReachedlevel", 1400); });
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
}
