// The service facade on the kept "Services" object: one for the whole run, the remote settings it
// copies, the ad requests it hands to the adapter, and the store, group and promotion links.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "FakeAdSdk.h"
#include "engine/app/Game.h"
#include "engine/device/FakeDevice.h"
#include "engine/log/Log.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"
#include "services/Rv_Ads.h"
#include "services/Rv_Interface.h"
#include "shell/ScreenKit.h"

using adtest::FakeAdSdk;
using engine::log::LogCapture;
using Vorlicket::Rv_Ads;
using Vorlicket::Rv_Interface;
using Vorlicket::ServiceSettings;

namespace {

// A complete set of settings with a different value in each field, so a test can tell which link
// was opened. Tests that need a gap clear one or two fields of the copy they get.
ServiceSettings Linked() {
    ServiceSettings s;
    s.adAppKeyAndroid = "0a1b2c3d4";
    s.storeHost = "https://store.example.com";
    s.developerId = "Maker+Studio";
    s.groupAppLink = "https://group.example.com/app/123";
    s.groupWebPage = "https://group.example.com/123";
    s.linkPush = "https://promo.example.com/game";
    return s;
}

// Two screens that each make the Services object as every screen of the game does, on the test
// platform (a FakeDevice whose package is "com.example.app") with an ad SDK double.
class ServicesGame {
public:
    // Each screen builder captures `this` and reads settings_ when its screen is built, not when
    // the list is made, which is how NextScreensWith can affect later screens. The fake SDK is
    // installed after the game exists and before Boot, so the first Services object already finds
    // it. A null `platform` means the test platform.
    explicit ServicesGame(ServiceSettings settings = Linked(),
                          std::unique_ptr<engine::Platform> platform = nullptr)
        : settings_(std::move(settings)) {
        std::vector<engine::SceneBuilder> screens(
            2, [this](engine::Engine& e) { Vorlicket::KeepServices(e, settings_); });
        game_ = std::make_unique<engine::Game>(
            platform ? std::move(platform) : engine::Platform::CreateForTests(), screens);
        sdk.Install(engine());
        game_->Boot(0);
        Frame();
    }
    // Drops the static remote record, so the next test starts from the defaults again.
    ~ServicesGame() { RemoteConfigManager::Forget(); }

    // Declared before game_, so it is destroyed after it and the adapter can still unsubscribe.
    FakeAdSdk sdk;

    void Frame() { game_->Frame(engine::Game::kHeadlessFrame); }
    engine::Engine& engine() { return game_->engine(); }
    Rv_Interface& facade() { return *Rv_Interface::current; }
    std::vector<std::string>& opened() {
        // The cast is unchecked and holds only on the test platform. A game built on the real
        // headless platform must not call opened(); that test reads the log instead.
        return static_cast<engine::FakeDevice&>(*game_->platform().device).openedUrls;
    }
    // The next screens make their Services objects with these.
    void NextScreensWith(ServiceSettings settings) { settings_ = std::move(settings); }
    int ServicesObjects() {
        int n = 0;
        // Walks the objects and counts by name, so a duplicate shows up even when
        // Rv_Interface::current still points at the first.
        engine().Walk([&](engine::Object& o) { n += o.name == "Services"; });
        return n;
    }

private:
    ServiceSettings settings_;
    std::unique_ptr<engine::Game> game_;
};

}  // namespace

TEST(Rv_Interface, ASecondServicesObjectGoesAtOnceAndChangesNothing) {
    ServicesGame game;
    Rv_Interface* first = &game.facade();
    Rv_Ads* firstAds = Rv_Ads::Current.Get();
    // Without this, a null adapter before and after would compare equal below and pass.
    ASSERT_TRUE(firstAds);
    ServiceSettings other;
    other.storeHost = "https://elsewhere.example.com";
    game.NextScreensWith(other);
    RemoteConfigData changed;
    // 33 differs from the default of 10, so reading the record by mistake would show in
    // indexShowRate below.
    changed.data.Rate_indexShow = 33;  // held, but no notification: nobody should read it
    RemoteConfigManager::Config(changed);

    // Called directly with no Frame after it, so the count below sees the state right after the
    // call.
    Vorlicket::KeepServices(game.engine(), other);
    EXPECT_EQ(game.ServicesObjects(), 1) << "removed at once, not at the end of the frame";

    // Going back to screen 0 matters too: its builder runs again and now uses the changed
    // settings.
    for (int screen : {1, 0, 1}) {  // the other screen, the first one again, the other again
        SCOPED_TRACE(screen);
        game.engine().LoadScene(screen);
        game.Frame();
        game.Frame();
        EXPECT_EQ(game.ServicesObjects(), 1);
        EXPECT_EQ(Rv_Interface::current.Get(), first);
        EXPECT_EQ(Rv_Ads::Current.Get(), firstAds);
        EXPECT_EQ(first->settings, Linked());
        EXPECT_EQ(first->indexShowRate, 10);
    }
    EXPECT_EQ(game.sdk.Count("Init(0a1b2c3d4)"), 1) << "the SDK is started once";
    // This call carries no key, so it would also reveal a second start made with a different key.
    EXPECT_EQ(game.sdk.Count("ValidateIntegration"), 1);
}

TEST(Rv_Interface, ARemoteConfigurationDuringPlayChangesTheSevenCopies) {
    ServicesGame game;
    Rv_Interface& f = game.facade();
    EXPECT_EQ((std::vector<int>{f.indexLoadLevelGroup, f.indexShowAds, f.indexStartShowRate,
                                f.indexShowRate, f.levelStartShowPush, f.indexShowPush}),
              (std::vector<int>{0, 1, 10, 10, 15, 20}))
        << "the defaults, copied on the first frame";
    EXPECT_FLOAT_EQ(f.version_Adr, 0.4f);

    // Every field gets a value of its own, unlike the defaults, where both rate settings are 10.
    // Two copies swapped by mistake would therefore fail the comparison.
    RemoteConfigData record;
    record.data.indexLoadLevelGroup = 2;
    record.data.indexShowAds = 4;
    record.data.Rate_levelStartShow = 7;
    record.data.Rate_indexShow = 8;
    record.data.Push_levelStartShow = 9;
    record.data.Push_indexShow = 11;
    record.data.version_Adr = 1.6f;
    RemoteConfigManager::Config(record);
    game.Frame();
    EXPECT_EQ(f.indexShowRate, 10) << "read on the notification, not before";
    // The copies are made inside Raise itself, as no Frame runs before the checks.
    TzNetWork::NetManager::OnCallback.Raise();
    EXPECT_EQ((std::vector<int>{f.indexLoadLevelGroup, f.indexShowAds, f.indexStartShowRate,
                                f.indexShowRate, f.levelStartShowPush, f.indexShowPush}),
              (std::vector<int>{2, 4, 7, 8, 9, 11}));
    EXPECT_FLOAT_EQ(f.version_Adr, 1.6f);
}

TEST(Rv_Interface, ShowInterAdsLogsAfterAskingTheAdapterWhateverItsArguments) {
    ServicesGame game;
    struct Case {
        const char* where;
        int level;
        bool ready;
    };
    // Covers an empty place, a level of 0 and a negative level. Only `ready` decides the outcome:
    // a show when an ad is ready, otherwise a load.
    for (Case c : {Case{"", 0, false}, Case{"level_complete", 12, false}, Case{"x", -3, true}}) {
        SCOPED_TRACE(c.where);
        game.sdk.interstitialReady = c.ready;
        // Removes the start-up calls and those of the previous case, so the list must hold exactly
        // one call.
        game.sdk.calls.clear();
        LogCapture log;
        game.facade().ShowInterAds(c.where, c.level);
        EXPECT_EQ(game.sdk.calls,
                  (std::vector<std::string>{c.ready ? "ShowInterstitial" : "LoadInterstitial"}));
        const int request =
            log.LineOf(c.ready ? "FakeAdSdk: ShowInterstitial" : "FakeAdSdk: LoadInterstitial");
        const int line = log.LineOf("=======================Show interads");
        // Checked first, because a negative index for a missing request would make the order check
        // below pass.
        ASSERT_GE(request, 0);
        EXPECT_GT(line, request);
        // Delivers whatever events the call queued before the next case begins.
        game.Frame();
    }
}

TEST(Rv_Interface, LoadBannerPutsItAtTheTopOnlyForOne) {
    ServicesGame game;
    struct Case {
        int position;
        const char* call;
    };
    // The facade turns every position here other than 1 into the bottom, while the adapter's own
    // LoadBanner ignores values such as 0 and 3.
    for (Case c : {Case{0, "LoadBanner(bottom)"}, Case{2, "LoadBanner(bottom)"},
                   Case{7, "LoadBanner(bottom)"}, Case{-1, "LoadBanner(bottom)"},
                   Case{1, "LoadBanner(top)"}}) {
        SCOPED_TRACE(c.position);
        game.sdk.calls.clear();
        game.facade().LoadBanner(c.position);
        EXPECT_EQ(game.sdk.calls, (std::vector<std::string>{c.call}));
    }
}

TEST(Rv_Interface, JoinGroupOpensTheWebPageWhenTheLinkTookAtMostOneSecond) {
    struct Case {
        float t0, t1;
        bool webPage;
    };
    // The differences are 0, exactly 1 and just over 1 second. 0.5 and 1.5 are exact as floats, so
    // the second case really tests that the limit itself still opens the web page.
    for (Case c : {Case{0.5f, 0.5f, true}, Case{0.5f, 1.5f, true}, Case{0.5f, 1.5001f, false}}) {
        SCOPED_TRACE(c.t1 - c.t0);
        ServicesGame game;
        int reading = 0;
        // Replaces the clock: the first reading gives t0 and later ones t1. The counter also lets
        // the test require exactly two readings, one on each side of opening the link.
        game.facade().sceneClock = [&] { return reading++ == 0 ? c.t0 : c.t1; };
        game.facade().JoinGroup();
        std::vector<std::string> expected{Linked().groupAppLink};
        if (c.webPage) expected.push_back(Linked().groupWebPage);
        EXPECT_EQ(game.opened(), expected);
        EXPECT_EQ(reading, 2);
    }
    ServicesGame game;  // the real clock does not move within a frame
    game.Frame();
    game.facade().JoinGroup();
    // Both readings are equal, so the difference is 0 and the web page follows the app link.
    EXPECT_EQ(game.opened().size(), 2u);
}

TEST(Rv_Interface, TheStorePagesAreBuiltOnTheStoreHost) {
    ServicesGame game;
    LogCapture log;
    game.facade().OpenUpdate();
    game.facade().RateInApp();
    game.facade().ShowReviewInApp();
    game.facade().OpenMoreGame();
    // The package name comes from the test platform, not from the settings, which hold only the
    // host and the developer id.
    const std::string page = "https://store.example.com/store/apps/details?id=com.example.app";
    // The first three calls open the same page. The developer id is put in as written, with its
    // plus sign kept.
    EXPECT_EQ(game.opened(),
              (std::vector<std::string>{
                  page, page, page, "https://store.example.com/store/apps/dev?id=Maker+Studio"}));
    EXPECT_TRUE(log.Contains("RATE IN GOOGLE PLAY"));
    EXPECT_TRUE(log.Contains("packagecom.example.app"));
}

TEST(Rv_Interface, ALinkOnAnEmptySettingIsLoggedAndNotOpened) {
    struct Case {
        const char* what;
        void (*clear)(ServiceSettings&);
        void (Rv_Interface::*open)();
        const char* logged;
    };
    // Each case clears what its link needs and names the method that opens it. The group case
    // empties both links, since JoinGroup can use either. A null `logged` means that no particular
    // text is required.
    const Case cases[] = {
        {"store page", [](ServiceSettings& s) { s.storeHost.clear(); }, &Rv_Interface::OpenUpdate,
         "no store configured"},
        {"rating", [](ServiceSettings& s) { s.storeHost.clear(); }, &Rv_Interface::RateInApp,
         "no store configured"},
        {"maker's page", [](ServiceSettings& s) { s.developerId.clear(); },
         &Rv_Interface::OpenMoreGame, "no store configured"},
        {"group", [](ServiceSettings& s) { s.groupAppLink = s.groupWebPage = ""; },
         &Rv_Interface::JoinGroup, "no group configured"},
        {"promotion", [](ServiceSettings& s) { s.linkPush.clear(); }, &Rv_Interface::OnOpenGamePush,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceSettings settings = Linked();
        // The fields are cleared before the game is built, because the Services object gets its
        // settings while the game boots.
        c.clear(settings);
        ServicesGame game(settings);
        LogCapture log;
        (game.facade().*c.open)();
        EXPECT_TRUE(game.opened().empty());
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
    // The counterpart with the setting filled: the same method now opens the link, so it was the
    // empty setting that stopped it above.
    ServicesGame game;
    game.facade().OnOpenGamePush();
    EXPECT_EQ(game.opened(), (std::vector<std::string>{Linked().linkPush}));
}

// The real headless platform: the address is logged and no program is started for it.
TEST(Rv_Interface, AHeadlessRunLogsTheStorePageAndStartsNoProgram) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("facade-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::PlatformOptions options;
    options.dataDir = dir.string();
    options.packageId = "com.studio.missingline";
    options.headless = true;
    const char* oldPath = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", dir.c_str(), 1);  // no opener anywhere: starting one would be a warning
    {
        // The inner block ends the game before PATH is restored and its data directory is removed.
        ServicesGame game(Linked(), engine::Platform::Create(options));
        LogCapture log;
        game.facade().OpenUpdate();
        EXPECT_TRUE(
            log.Contains(spdlog::level::info,
                         "Device: opening "
                         "https://store.example.com/store/apps/details?id=com.studio.missingline"));
        // The capture began after start-up, so this counts only warnings from opening the page.
        // EXPECT rather than ASSERT lets a failure still reach the clean-up below.
        EXPECT_EQ(log.Count(spdlog::level::warn), 0);
    }
    setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::remove_all(dir);
}
