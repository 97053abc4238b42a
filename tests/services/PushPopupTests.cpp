// The promotion popup in play: its schedule after solved levels (first at a configured level, then
// every N), its interplay with the rating panel, the followed-link keys, and its controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/device/FakeDevice.h"
#include "engine/log/Log.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"
#include "services/PopupPush.h"
#include "services/Popuprate.h"
#include "services/Rv_PushMoreGames.h"
#include "services/VariableSystem.h"
#include "shell/MainUI.h"
#include "tests/game/PlayHarness.h"
#include "tests/net/NetTestKit.h"
#include "tests/support/PngBytes.h"

using playtest::PlayHarness;
using playtest::TopSide;
using Vorlicket::PopupPush;
using Vorlicket::VariableSystem;

namespace {

// The part after "?id=" is the package, and it ends the stored key
// "pushDownloaded_com.studio.rivers".
const std::string kRivers = "https://play.example.com/store/apps/details?id=com.studio.rivers";

// The play scene with the stored values `prepare` writes, and the promotion configured by
// `configure` (nothing arrives when it is empty).
class PromoPlay {
public:
    explicit PromoPlay(const std::function<void(engine::Store&)>& prepare,
                       const std::function<void(DataRemote&)>& configure = DefaultPromotion())
        : icons_([](const auto&, auto& res) {
              // Answers each path with the same valid picture, so the promoted icon can load
              // whatever its file is called.
              res.set_content(testsupport::PngBytes(32, 32), "image/png");
          }),
          h_([&](engine::Store& s, Vorlicket::PlaySceneContent&) {
              if (prepare) prepare(s);
          }) {
        // An empty `configure` leaves the component as it is before any answer: no record is
        // accepted and no callback raised.
        if (!configure) return;
        RemoteConfigData record;
        // Set before `configure` runs, so a test may replace it.
        record.data.Push_Adr_linkIcon = icons_.Url("/rivers.png");
        configure(record.data);
        // Accepted first, announced second: the component reads the record when the callback is
        // raised.
        RemoteConfigManager::Config(record);
        TzNetWork::NetManager::OnCallback.Raise();
    }
    ~PromoPlay() {
        // Both are shared by the process and would carry this promotion into the next test.
        RemoteConfigManager::Forget();
        TzNetWork::NetManager::Destroy();
    }

    // The remote defaults (first turn at level 15, then every 20) with Rivers promoted.
    static std::function<void(DataRemote&)> DefaultPromotion() {
        return [](DataRemote& d) {
            d.Push_Adr_isOpenShow = true;
            d.Push_Adr_linkGame = kRivers;
            d.Push_Adr_nameGame = "Rivers";
        };
    }

    PlayHarness& h() { return h_; }
    PopupPush& popup() { return *h_.mgr().popupPush; }
    bool open() { return popup().object().activeSelf(); }
    // A key that was not stored reads as 0, so the tests cannot tell it from one stored as 0.
    int stored(const std::string& key) { return h_.store().GetInt(key, 0); }
    nettest::RecordingServer& icons() { return icons_; }

    // Solves the level on screen with a stroke, as a player does; the schedule runs at once.
    void Solve() {
        h_.Stroke(TopSide());
        // Accepting the solution has already advanced `_level`, so the level just solved is one
        // less.
        EXPECT_TRUE(h_.drawer()._levelComplete) << "level " << h_.mgr()._level - 1;
    }
    // From a solved level to the next one, through the next-level button.
    void GoOn() {
        h_.Frames(95);
        ASSERT_TRUE(h_.Click("NextLv"));
    }
    // The schedule as the solution check runs it right after level `solved` is accepted.
    void Turn(int solved) {
        // The schedule looks at the level before `_level`, so Turn(15) sets 16. Nothing is drawn,
        // and the level on screen stays unsolved.
        h_.mgr()._level = solved + 1;
        h_.checker().ShowPush();
    }
    // The rating panel, made for the test when the scene has none.
    engine::Object& RatingPanel() {
        Vorlicket::Popuprate* rate = Vorlicket::Popuprate::ins.Get();
        if (!rate) {
            rate = h_.engine().CreateObject("Rating")->AddComponent<Vorlicket::Popuprate>();
            rate->PopupRateStar = h_.engine().CreateObject("PopupRateStar");
            // Because of this frame, a test has to open the panel after calling RatingPanel();
            // opened earlier, it would be hidden again.
            h_.Frames(1);  // its first frame hides the panel
        }
        return *rate->PopupRateStar;
    }

private:
    // Declared before `h_`, so the server is up before the game starts and outlives it.
    nettest::RecordingServer icons_;
    PlayHarness h_;
};

}  // namespace

TEST(PushPopup, WithTheDefaultsItOpensAfterLevelFifteenAndAgainAtTheTwentiethLevelAfter) {
    // Starts one level early to show that level 14 does not trigger the first turn.
    PromoPlay play([](engine::Store& s) { s.SetInt("curReachedlevel", 14); });
    engine::log::LogCapture log;
    play.Solve();
    EXPECT_FALSE(play.open());
    EXPECT_TRUE(log.Contains("Rv_PushMoreGames.current.isPush :True CheckDownloadedGameFalse"));
    EXPECT_TRUE(log.Contains("Level Current: 14 | LevelFirst: 15 | IsShowFirst: False"));
    play.GoOn();

    play.Solve();  // level 15
    ASSERT_TRUE(play.open());
    EXPECT_EQ(play.stored("isShowFirstLevel"), 1);
    // The first turn also starts the count afresh. Levels 16 to 34 then bring it to 19, and level
    // 35 makes it 20, which opens the popup and resets it.
    EXPECT_EQ(play.stored("CountMatchShowPush"), 0);
    EXPECT_EQ(play.popup().txtNameGame->text, "Rivers");
    play.h().Frames(1);
    engine::HeadlessDriver(*play.h().game).Settle(5);
    EXPECT_TRUE(play.popup().imgIconPush->picture) << "the promoted app's icon arrived";
    ASSERT_TRUE(play.h().Click("BtnClosePush"));
    EXPECT_FALSE(play.open());
    play.GoOn();

    for (int level = 16; level <= 34; ++level) {
        play.Solve();
        EXPECT_FALSE(play.open()) << level;
        play.GoOn();
    }
    EXPECT_EQ(play.stored("CountMatchShowPush"), 19);
    EXPECT_TRUE(log.Contains("Level Current: 34 | LevelFirst: 15 | IsShowFirst: True"));
    play.Solve();  // level 35, the 20th after the first turn
    EXPECT_EQ(play.h().mgr()._level, 36);
    EXPECT_TRUE(play.open());
    EXPECT_EQ(play.stored("CountMatchShowPush"), 0);
}

TEST(PushPopup, APeriodicTurnWhileTheRatingPanelIsOpenIsPutOff) {
    PromoPlay play([](engine::Store& s) {
        s.SetInt("isShowFirstLevel", 1);
        // With 20 as the period, Turn(40) makes 19 and Turn(41) makes 20. That turn is due but
        // blocked by the panel, so the count stays. Turn(42) goes beyond 20 and still opens, so
        // the schedule must test for "at least" and not for "exactly".
        s.SetInt("CountMatchShowPush", 18);
    });
    engine::Object& rating = play.RatingPanel();
    rating.SetActive(true);
    play.Turn(40);
    play.Turn(41);
    EXPECT_FALSE(play.open());
    EXPECT_EQ(VariableSystem::CountMatchShowPush(), 20) << "the count goes on growing";
    EXPECT_TRUE(rating.activeSelf());
    rating.SetActive(false);
    play.Turn(42);
    EXPECT_TRUE(play.open());
    EXPECT_EQ(VariableSystem::CountMatchShowPush(), 0);
}

// The opposite of a periodic turn: the first one does not wait for the rating panel but closes it
// and takes its place.
TEST(PushPopup, TheFirstTurnHidesAnOpenRatingPanel) {
    PromoPlay play({});
    engine::Object& rating = play.RatingPanel();
    rating.SetActive(true);
    play.Turn(14);
    EXPECT_TRUE(rating.activeSelf()) << "not the first turn's level";
    play.Turn(15);
    EXPECT_FALSE(rating.activeSelf());
    EXPECT_TRUE(play.open());
    EXPECT_EQ(play.stored("isShowFirstLevel"), 1);
}

TEST(PushPopup, DownloadFollowsTheLinkOnceAndTheAppIsNeverPromotedAgain) {
    PromoPlay play([](engine::Store& s) { s.SetInt("curReachedlevel", 15); });
    play.Solve();
    ASSERT_TRUE(play.open());
    ASSERT_TRUE(play.h().Click("BtnDownloadGame"));
    EXPECT_FALSE(play.open());
    EXPECT_FALSE(play.popup().isOpened);
    EXPECT_EQ(play.stored("pushDownloaded_com.studio.rivers"), 1);
    // The cast is unchecked and relies on the harness having installed a FakeDevice.
    auto& device = static_cast<engine::FakeDevice&>(*play.h().game->platform().device);
    EXPECT_EQ(device.openedUrls, std::vector<std::string>{kRivers});

    engine::log::LogCapture log;
    // 25 is already more than the period of 20, so a turn would be due at once if the app still
    // counted as new.
    VariableSystem::CountMatchShowPush(25);
    play.Turn(40);
    EXPECT_FALSE(play.open());
    EXPECT_EQ(VariableSystem::CountMatchShowPush(), 25) << "no turn is counted any more";
    EXPECT_TRUE(log.Contains("key save game pushDownloaded_com.studio.rivers is download1"));
    EXPECT_TRUE(log.Contains("Rv_PushMoreGames.current.isPush :True CheckDownloadedGameTrue"));
}

// `turnTaken` separates two kinds of silence. Where nothing can be promoted, the first turn stays
// unused and can still come later; a link that is not http uses it up without a popup.
TEST(PushPopup, AtTheFirstTurnNoPopupOpensUnlessAnHttpLinkOfANewAppIsPromoted) {
    struct Case {
        const char* what;
        std::function<void(engine::Store&)> prepare;
        std::function<void(DataRemote&)> configure;
        bool turnTaken;
    };
    const auto promote = PromoPlay::DefaultPromotion();
    const Case cases[] = {
        {"no configuration arrived", {}, {}, false},
        {"switched off",
         {},
         [&](DataRemote& d) {
             // Starts from the working promotion and changes one field, so that field alone
             // explains the missing popup.
             promote(d);
             d.Push_Adr_isOpenShow = false;
         },
         false},
        {"a link without a package counts as followed",
         {},
         [&](DataRemote& d) {
             promote(d);
             // Has no "?id=", so no package can be taken from it.
             d.Push_Adr_linkGame = "https://play.example.com/rivers";
         },
         false},
        {"followed before",
         [](engine::Store& s) { s.SetInt("pushDownloaded_com.studio.rivers", 1); }, promote, false},
        {"a link that is not http takes the turn and shows nothing",
         {},
         [&](DataRemote& d) {
             promote(d);
             // It does have a package, so it passes the check for followed apps and fails later,
             // at the test for http.
             d.Push_Adr_linkGame = "market://details?id=com.studio.rivers";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PromoPlay play(c.prepare, c.configure);
        play.Turn(15);
        EXPECT_FALSE(play.open());
        EXPECT_EQ(play.stored("isShowFirstLevel"), c.turnTaken ? 1 : 0);
    }
}

TEST(PushPopup, APeriodicTurnOnALinkThatIsNotHttpStillResetsTheCount) {
    PromoPlay play(
        [](engine::Store& s) {
            s.SetInt("isShowFirstLevel", 1);
            // One below the period, so the single turn that follows is due.
            s.SetInt("CountMatchShowPush", 19);
        },
        [](DataRemote& d) {
            d.Push_Adr_isOpenShow = true;
            d.Push_Adr_linkGame = "market://details?id=com.studio.rivers";
        });
    play.Turn(30);
    EXPECT_FALSE(play.open());
    EXPECT_EQ(VariableSystem::CountMatchShowPush(), 0);
}

TEST(PushPopup, NoStrokeStartsUnderTheOpenPopup) {
    PromoPlay play({});
    play.Turn(15);  // the schedule alone: the level on screen is still to be solved
    ASSERT_TRUE(play.open());
    play.h().Stroke(TopSide());
    EXPECT_FALSE(play.h().drawer()._levelComplete);
    ASSERT_TRUE(play.h().Click("BtnClosePush"));
    // The same stroke now solves the level, which proves that the popup, and not a bad stroke,
    // stopped it before.
    play.Solve();
}
