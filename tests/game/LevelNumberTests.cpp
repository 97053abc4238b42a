// Level numbers at the ends of the 32-bit range, stored or configured, go the way of any other
// number outside the catalogue instead of overflowing.
#include <limits>

#include "PlayHarness.h"

#include "engine/log/Log.h"
#include "shell/MainUI.h"
#include "shell/Popup.h"

using namespace playtest;

namespace {
constexpr int kHighest = std::numeric_limits<int>::max();
constexpr int kLowest = std::numeric_limits<int>::min();
}  // namespace

TEST(LevelNumbers, ExtremesAtStartAreShownOrRefusedAndThePlayerPicksALevel) {
    struct Case {
        const char* what;
        int level;
        bool stored;  // under "curReachedlevel"; otherwise the scene's first level
        bool shown;   // above 1400 shows template 1; 0 and below have no template
    } cases[] = {
        {"stored highest", kHighest, true, true},
        {"stored lowest", kLowest, true, false},
        {"stored 0", 0, true, false},
        {"configured highest", kHighest, false, true},
        {"configured lowest", kLowest, false, false},
    };
    for (const auto& c : cases) {
        engine::log::LogCapture log;
        PlayHarness h([&](engine::Store& s, Vorlicket::PlaySceneContent& content) {
            if (c.stored)
                s.SetInt("curReachedlevel", c.level);
            else
                content.settings.firstLevelLoad = c.level;
        });
        auto* hud = Vorlicket::MainUI::Ins.Get();
        EXPECT_EQ(h.mgr()._level, c.level) << c.what;
        EXPECT_EQ(h.mgr().newObj.Get() != nullptr, c.shown) << c.what;
        EXPECT_EQ(log.Contains(spdlog::level::err, "out of range"), !c.shown) << c.what;

        if (c.shown) {
            // Solving it leaves the number at the top instead of wrapping to the bottom, and
            // NEXT then finds it past the last level like any other.
            h.Stroke(TopSide());
            EXPECT_EQ(h.mgr()._level, kHighest) << c.what;
            EXPECT_EQ(h.store().GetInt("reachedlevel"), kHighest) << c.what;
            h.Frames(95);
            ASSERT_TRUE(engine::ClickControl(*h.game, *hud->NextLv)) << c.what;
            h.Frames(1);
            EXPECT_TRUE(hud->Poppup->activeSelf()) << c.what;
            EXPECT_EQ(Vorlicket::Popup::ins->message->text,
                      "Congratulations, you have solved every level!")
                << c.what;
            EXPECT_EQ(h.store().GetInt("curReachedlevel", 0), c.stored ? c.level : 0) << c.what;
            ASSERT_TRUE(h.Click("BtnPopupReturn")) << c.what;
        }

        ASSERT_TRUE(h.Click("BtnLevelSelection")) << c.what;
        ASSERT_TRUE(h.Click("BtnLevel3")) << c.what;
        EXPECT_EQ(h.mgr()._level, 3) << c.what;
        EXPECT_EQ(h.mgr().levelOnScreen, 3) << c.what;
        EXPECT_EQ(h.store().GetInt("curReachedlevel"), 3) << c.what;
        h.Stroke(TopSide());
        EXPECT_EQ(h.mgr()._level, 4) << c.what << ": the picked level plays";
    }
}
