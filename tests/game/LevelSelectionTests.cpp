// The level-selection panel: its grid of cells, picking a level, the popup past the last one,
// and the way back.
#include "PlayHarness.h"

#include "engine/render/Text.h"
#include "engine/render/Widgets.h"
#include "game/MoveWinStar.h"
#include "shell/GameUIMgr.h"
#include "shell/LevelGrid.h"
#include "shell/LevelSelectionUI.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"

using namespace playtest;
using Vorlicket::MainUI;
using Vorlicket::GameCtr::GameUIManager::GameUIMgr;

namespace {
engine::Object* Panel() {
    return &Vorlicket::LevelSelectionUI::Ins->object();
}

// The text and size of a label found by path under `cell`.
std::pair<std::string, float> LabelOf(engine::Object* cell, const char* path) {
    engine::Object* o = cell->Find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? std::pair{t->text, t->fontSize} : std::pair{std::string("<none>"), 0.0f};
}
}  // namespace

TEST(LevelSelection, PicksAnyLevelUpToTheLastAndOpensThePopupPastIt) {
    // The player has reached level 3 and plays level 1398; neither gates the choice.
    PlayHarness h([](engine::Store& s, Vorlicket::PlaySceneContent&) {
        s.SetInt("reachedlevel", 3);
        s.SetInt("curReachedlevel", 1398);
    });
    ASSERT_TRUE(h.Click("BtnLevelSelection"));
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(MainUI::Ins->object().activeSelf());
    EXPECT_FALSE(h.drawer().object().activeSelf());

    // The grid opens scrolled to the level being played, so the last cells are on screen.
    ASSERT_TRUE(h.Click("BtnLevel1400"));
    // Picking a level stores it as the current one, but the furthest level reached stays at 3.
    EXPECT_EQ(h.mgr()._level, 1400);
    EXPECT_EQ(h.data().LevelLoad, 1400);
    EXPECT_EQ(h.store().GetInt("curReachedlevel"), 1400);
    EXPECT_EQ(h.store().GetInt("reachedlevel"), 3) << "selection writes no progress";
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_TRUE(MainUI::Ins->object().activeSelf());
    EXPECT_EQ(MainUI::Ins->Leveltext->text, "LEVEL 1400");
    EXPECT_TRUE(h.drawer().object().activeSelf());
    h.Stroke(TopSide());
    EXPECT_TRUE(h.drawer()._levelComplete) << "the picked level plays";

    // The level object is remembered before the grid opens again. Finding the same pointer after
    // the popup appears proves that the last cell neither replaced the level nor reloaded it.
    engine::Object* shown = h.mgr().newObj.Get();
    ASSERT_TRUE(h.Click("BtnLevelSelection"));
    ASSERT_TRUE(h.Click("BtnLevel1401"));  // the "Coming Soon" cell
    auto* popup = Vorlicket::Popup::ins.Get();
    EXPECT_TRUE(popup->object().activeSelf());
    EXPECT_TRUE(popup->isPopup);
    EXPECT_EQ(h.mgr().newObj.Get(), shown) << "nothing is loaded";
    EXPECT_EQ(h.store().GetInt("curReachedlevel"), 1400);

    h.Frames(12);
    ASSERT_TRUE(h.Click("BtnPopupReturn"));
    EXPECT_FALSE(popup->object().activeSelf());
    EXPECT_TRUE(Panel()->activeSelf()) << "back to the grid the popup was opened from";
    EXPECT_FALSE(MainUI::Ins->object().activeSelf());
    EXPECT_TRUE(GameUIMgr::Ins->isMoveWintar) << "entered from play: the win star is left alone";
}

// A maximum of 9 gives ten cells, because one cell is added past the last playable level. The
// small grid lets the test look at every label and at both ends of the lists.
TEST(LevelSelection, TenCellsAreNumberedAndTheLastReadsComingSoon) {
    PlayHarness h(
        [](engine::Store&, Vorlicket::PlaySceneContent& c) { c.settings.playableMaximum = 9; });
    auto& data = h.data();
    EXPECT_TRUE(data.levels.empty()) << "the grid is made when the panel first opens";
    ASSERT_TRUE(h.Click("BtnLevelSelection"));
    ASSERT_EQ(data.levels.size(), 10u);
    for (int n = 1; n <= 9; ++n) {
        engine::Object* cell = data.levels[size_t(n - 1)].Get();
        // The locked and unlocked faces carry the same number in the same size, so switching
        // between them does not change what the cell says.
        EXPECT_EQ(LabelOf(cell, "LevelGroup/Caption"), (std::pair{std::to_string(n), 30.0f}));
        EXPECT_EQ(LabelOf(cell, "Unlocked/Label"), (std::pair{std::to_string(n), 60.0f}));
        EXPECT_EQ(LabelOf(cell, "Locked/Label"), (std::pair{std::to_string(n), 60.0f}));
    }
    engine::Object* last = data.levels[9].Get();
    EXPECT_EQ(LabelOf(last, "LevelGroup/Caption"), (std::pair{std::string("10"), 30.0f}));
    // The longer words use size 35 where numbers use 60. The small caption still shows the cell's
    // number, 10.
    EXPECT_EQ(LabelOf(last, "Unlocked/Label"), (std::pair{std::string("Coming Soon"), 35.0f}));
    EXPECT_EQ(LabelOf(last, "Locked/Label"), (std::pair{std::string("Coming Soon"), 35.0f}));
    EXPECT_EQ(last->Find("Unlocked/Label")->GetComponent<engine::Text>()->color,
              (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(data.LvBtns.size(), 10u);
    EXPECT_EQ(data.Btnulocks.size(), 10u);
    EXPECT_EQ(data.imglocks.size(), 10u);
    // These two single fields are expected to hold the entries of the last cell made, the same
    // ones that end the lists.
    EXPECT_EQ(data.levelBtn.Get(), data.LvBtns.back().Get());
    EXPECT_EQ(data.imagelock.Get(), data.imglocks.back().Get());

    // A direct second call appends ten more buttons to the ten already there. The presses below
    // then check that the cells still lead to their own numbers.
    data.CLevelSelection();
    EXPECT_EQ(data.LvBtns.size(), 20u) << "the lists only grow";

    ASSERT_TRUE(h.Click("BtnLevel7"));
    EXPECT_EQ(h.mgr()._level, 7) << "each cell is wired to its own number";
    ASSERT_TRUE(h.Click("BtnLevelSelection"));
    ASSERT_TRUE(h.Click("BtnLevel10"));
    EXPECT_TRUE(Vorlicket::Popup::ins->isPopup) << "past the last playable level";
}

TEST(LevelSelection, TheGridIsTheSameWhetherItsCellsWereMadeAheadOrAtTheOpening) {
    // The cells are made ahead, a slice a frame, once the level has been shown a few seconds; the
    // panel opened before they are all made makes the rest. Either way the grid holds every cell
    // once, in order, each in its place and wired to its own number.
    const int start = int(Vorlicket::LevelGridCells::kStartAfterSeconds * 60);
    // The three waits open the panel before any cell is made ahead, five frames after that work
    // may begin, and a full second after it may begin.
    for (int framesBefore : {0, start + 5, start + 60}) {
        SCOPED_TRACE(framesBefore);
        PlayHarness h;
        h.Frames(framesBefore);
        EXPECT_TRUE(h.data().levels.empty()) << "the cells are the grid's once it opens";
        ASSERT_TRUE(h.Click("BtnLevelSelection"));
        const auto& cells = h.data().levels;
        engine::Object* content = Panel()->Find("LevelGrid/LevelGridContent");
        // 1400 playable levels and the "Coming Soon" cell make 1401. The child count is compared
        // as well, since a cell made twice could be missing from the list and still sit in the
        // grid.
        ASSERT_EQ(cells.size(), 1401u);
        ASSERT_EQ(content->children().size(), cells.size()) << "no cell made twice";
        EXPECT_EQ(h.data().LvBtns.size(), cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            ASSERT_EQ(cells[i].Get(), content->GetChild(int(i)));
            const std::string n = std::to_string(i + 1);
            ASSERT_EQ(cells[i]->name, "Cell" + n);
            ASSERT_EQ(LabelOf(cells[i].Get(), "LevelGroup/Caption").first, n);
            // Four cells fill a row, spaced 120 apart with a margin of 8, and rows run downwards
            // as y falls. Cell 6 has index 5, so it is in column 1 of row 1, at x 128 and y -128.
            ASSERT_EQ(cells[i]->localPosition.x, 8 + float(i % 4) * 120) << n;
            ASSERT_EQ(cells[i]->localPosition.y, -8 - float(i / 4) * 120) << n;
        }
        // 1401 cells need 350 full rows and one more for the last cell, hence 351 rows and the
        // margin.
        EXPECT_FLOAT_EQ(content->size.y, 351 * 120 + 8);
        ASSERT_TRUE(h.Click("BtnLevel1")) << "the cell in view takes a press at once";
        EXPECT_EQ(h.mgr()._level, 1);
        // Cells of the first slices, of later ones and of the last, each wired to its number.
        for (int level : {96, 97, 336, 337, 1400}) {
            auto* tile = cells[size_t(level - 1)]
                             ->Find("LevelGroup/BtnLevel" + std::to_string(level))
                             ->GetComponent<engine::Button>();
            // The handler is called directly because these cells are spread over the whole grid,
            // and a press through the screen needs its cell in view.
            tile->onClick.Invoke();
            EXPECT_EQ(h.mgr()._level, level);
        }
    }
}

TEST(LevelSelection, BackFromASolvedLevelKeepsItWithTheStrokeCleared) {
    PlayHarness h;
    h.Stroke(TopSide());
    // 95 frames are about 1.58 s, so the next-level button is already showing when the panel
    // covers the HUD. The way back must then restore it.
    h.Frames(95);
    auto* hud = MainUI::Ins.Get();
    ASSERT_TRUE(hud->NextLv->activeSelf());
    engine::Object* shown = h.mgr().newObj.Get();
    ASSERT_TRUE(h.Click("BtnLevelSelection"));
    EXPECT_FALSE(hud->WinStar->activeSelf());
    EXPECT_FALSE(h.mgr().istime);
    // Half a second spent in the panel would show up in the timer if it were still running, which
    // the last check excludes.
    h.Frames(30);
    ASSERT_TRUE(h.Click("BtnBackLevelSelection"));
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_TRUE(hud->object().activeSelf());
    EXPECT_TRUE(h.drawer().object().activeSelf());
    EXPECT_EQ(h.mgr().newObj.Get(), shown) << "the same level is on screen";
    EXPECT_FALSE(h.drawer().currentLine);
    EXPECT_FALSE(hud->WinStar->activeSelf());
    EXPECT_TRUE(hud->NextLv->activeSelf()) << "the next-level button as it was";
    EXPECT_EQ(h.mgr().timeCheckLog, 0) << "the timer stays stopped";
}

// The button is shown after a delay that begins with the solve. Here the player leaves during that
// delay, and the pending step must not reach the newly picked level.
TEST(LevelSelection, ALevelPickedRightAfterASolveGetsNoNextButton) {
    PlayHarness h;
    h.Stroke(TopSide());
    ASSERT_TRUE(h.Click("BtnLevelSelection"));  // before the next-level button's 1.5 s
    ASSERT_TRUE(h.Click("BtnLevel2"));
    // Two seconds are longer than the whole 1.5 s delay, so a leftover step would have shown the
    // button by now.
    h.Frames(120);
    EXPECT_EQ(h.mgr()._level, 2);
    EXPECT_FALSE(MainUI::Ins->NextLv->activeSelf()) << "level 2 is not solved";
}

TEST(LevelSelection, TheSettingsButtonClosesThePopupAndOpensTheSettings) {
    PlayHarness h;
    ASSERT_TRUE(h.Click("BtnLevelSelection"));
    // Calling the handler with a number far past 1400 opens the popup without having to scroll to
    // the last cell.
    Vorlicket::LevelSelectionUI::Ins->LevelSlt(5000);
    auto* popup = Vorlicket::Popup::ins.Get();
    h.Frames(3);
    ASSERT_TRUE(popup->isPopup);
    GameUIMgr::Ins->Btn_nextsetting();
    EXPECT_FALSE(popup->object().activeSelf());
    EXPECT_FALSE(popup->isPopup);
    // Closing by this route must also put the popup's picture back to half size, not just hide the
    // popup.
    EXPECT_EQ(popup->imagePopup->localScale, (engine::Vec3{0.5f, 0.5f, 0.5f}));

    ASSERT_TRUE(h.Click("BtnSettingLevelSelection"));
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_TRUE(h.engine().Find("Setting"));
    ASSERT_TRUE(h.Click("BtnBack"));
    EXPECT_TRUE(MainUI::Ins->object().activeSelf()) << "the settings close onto the HUD";
}

// A solve moves the current number on at once, so the panel has to take its caption and ring from
// the level still on screen. After solving level 1400 the number is 1401, yet the caption must
// read 1400. The two starting levels cover both ends of the playable range.
TEST(LevelSelection, TheCaptionAndTheRingNameTheLevelOnScreenAlsoAfterASolve) {
    for (int level : {1, 1400}) {
        SCOPED_TRACE(level);
        PlayHarness h([level](engine::Store& s, Vorlicket::PlaySceneContent&) {
            s.SetInt("curReachedlevel", level);
        });
        h.Stroke(TopSide());
        ASSERT_EQ(h.mgr()._level, level + 1) << "solved: the current number is the next level's";
        ASSERT_TRUE(h.Click("BtnLevelSelection"));
        auto* caption = Panel()->Find("LevelSelectionText")->GetComponentInChildren<engine::Text>();
        EXPECT_EQ(caption->text, "Now playing: LEVEL " + std::to_string(level));
        auto& cells = h.data().levels;
        // Every cell is examined, not just the expected one, so a ring left behind on another cell
        // also fails the test.
        for (size_t i = 0; i < cells.size(); ++i) {
            auto* tile = cells[i]
                             ->Find("LevelGroup/BtnLevel" + std::to_string(i + 1))
                             ->GetComponent<engine::Image>();
            EXPECT_EQ(tile->outline.has_value(), int(i) + 1 == level) << "cell " << i + 1;
        }
        // Another level played, the grid opened again: the ring moves to it alone.
        Vorlicket::LevelSelectionUI::Ins->LevelSlt(7);
        h.Frames(12);
        // The button's handler is invoked directly to open the panel again, with level 7 now the
        // one on screen.
        h.engine().Find("BtnLevelSelection")->GetComponent<engine::Button>()->onClick.Invoke();
        for (size_t i = 0; i < cells.size(); ++i) {
            auto* tile = cells[i]
                             ->Find("LevelGroup/BtnLevel" + std::to_string(i + 1))
                             ->GetComponent<engine::Image>();
            EXPECT_EQ(tile->outline.has_value(), i + 1 == 7) << "cell " << i + 1;
        }
    }
}

TEST(LevelSelection, FlicksAndTheScrollBarCrossTheGridAndATapAtRestStillPicks) {
    PlayHarness h;
    ASSERT_TRUE(h.Click("BtnLevelSelection"));
    engine::Object* grid = Panel()->Find("LevelGrid");
    auto* scroll = grid->GetComponent<engine::ScrollRect>();
    engine::Object* barObject = Panel()->Find("LevelGridScrollbar");
    ASSERT_TRUE(barObject);
    auto* bar = barObject->GetComponent<engine::Scrollbar>();
    ASSERT_EQ(scroll->verticalScrollbar.Get(), bar);
    EXPECT_GE(barObject->size.x, 44) << "wide enough to grab on a phone";
    const engine::Object& content = *scroll->content;
    // Takes the input method to call, so press, move and release share one path. Each event gets a
    // frame of its own, begun before the event and run after it, which gives the moves a speed for
    // the grid to coast with.
    auto pointer = [&h](void (engine::Input::*act)(Vec2), Vec2 p) {
        h.game->input().BeginFrame();
        (h.game->input().*act)(p);
        h.game->Frame(engine::Game::kHeadlessFrame);
    };

    // A flick up the grid: three quick steps, released while moving.
    engine::Rect view = engine::ScreenRectOf(*grid);
    // The flick starts 40 pixels above the lower edge of the view and goes up 60 pixels a frame,
    // 180 in all. Screen y grows downwards, so the steps are subtracted.
    float x = view.x + view.w / 2, y = view.y + view.h - 40;
    pointer(&engine::Input::PointerDown, {x, y});
    for (int i = 1; i <= 3; ++i) pointer(&engine::Input::PointerMove, {x, y - 60.0f * float(i)});
    pointer(&engine::Input::PointerUp, {x, y - 180});
    float released = content.localPosition.y;
    // Five seconds let the coasting run out. The check that it has stopped matters for the next
    // part, which must measure the handle drag alone.
    h.Frames(300);
    EXPECT_FALSE(scroll->IsCoasting());
    EXPECT_GT(content.localPosition.y, 3 * released) << "the grid coasts on after the finger";

    // The handle dragged from where it is to the middle of the bar: the middle of the grid.
    engine::Vec2 screen{float(h.engine().screenWidth), float(h.engine().screenHeight)};
    // The handle's span is given in the bar's own coordinates, so its centre is converted to
    // pixels before the pointer can press on it.
    engine::Affine toPixels = engine::UiToPixels(*barObject, screen);
    engine::Scrollbar::Span handle = bar->HandleSpan();
    Vec2 grip = toPixels.Apply({0, (handle.top + handle.bottom) / 2});
    engine::Rect track = engine::ScreenRectOf(*barObject);
    Vec2 middle{track.x + track.w / 2, track.y + track.h / 2};
    pointer(&engine::Input::PointerDown, grip);
    // The drag goes through a halfway point and then the middle. Because the handle is gripped at
    // its centre, ending on the middle of the track should give a normalized position of 0.5.
    pointer(&engine::Input::PointerMove, {grip.x, (grip.y + middle.y) / 2});
    pointer(&engine::Input::PointerMove, middle);
    pointer(&engine::Input::PointerUp, middle);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    h.Frames(30);
    // Level 700 has index 699 and so lies in row 174 counted from 0, next to the middle of the 351
    // rows. Pressing it also shows that a tap after flick and drag is still taken as a pick.
    ASSERT_TRUE(h.Click("BtnLevel700")) << "level 700 is in view";
    EXPECT_EQ(h.mgr()._level, 700);
    EXPECT_FALSE(Panel()->activeSelf());
}
