// A whole session as a new player meets it, headless, through the real controls, against a local
// server that serves the remote configuration, the more-games document and the icons: the
// interstitial after every solve, the rating prompt and its five stars, the promotion popup and
// its download button, and a hint paid for with a rewarded video.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ContentDir.h"
#include "app/GameScenes.h"
#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/device/FakeDevice.h"
#include "engine/log/Log.h"
#include "engine/render/Image.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "engine/store/Store.h"
#include "game/GameMgr.h"
#include "game/LevelTemplates.h"
#include "game/LineDetector.h"
#include "shell/MainUI.h"
#include "shell/PlayScene.h"
#include "tests/net/NetTestKit.h"
#include "tests/support/PngBytes.h"
#include "tools/leveltool/Solutions.h"

namespace {

using engine::Game;
using nettest::RecordingServer;

const std::string kPackage = "com.example.app";  // what the test device reports
const std::string kStore = "https://store.example";
const std::string kPromoted = kStore + "/store/apps/details?id=com.studio.rivers";

// The devserver's sample record with the rating prompt first at level 2 and the promotion popup
// first at level 3, switched on.
std::string RemoteConfig(const RecordingServer& server) {
    nlohmann::ordered_json data = {
        {"indexShowAds", 1},
        {"Rate_indexShow", 10},
        {"Rate_levelStartShow", 2},
        {"Push_Adr_isOpenShow", true},
        {"Push_Adr_linkGame", kPromoted},
        {"Push_Adr_linkIcon", server.Url("/icons/rivers.png")},
        {"Push_Adr_nameGame", "Rivers"},
        {"Push_Ios_isOpenShow", false},
        {"Push_Ios_linkGame", ""},
        {"Push_Ios_linkIcon", ""},
        {"Push_Ios_nameGame", ""},
        {"Push_indexShow", 20},
        {"Push_levelStartShow", 3},
        {"Ads_TimeAutoShow", 0},
        {"Ads_LevelStartAds", 1},
        {"Ads_IndexShowAds", 1},
        {"version_Adr", 0.4},
        {"version_IOS", 0.1},
        {"indexLoadLevelGroup", 0},
    };
    return nlohmann::ordered_json{{"code", "0"}, {"msg", "ok"}, {"data", data}}.dump();
}

std::string MoreGames(const RecordingServer& server) {
    return "<moregames>"
           "<app><link>" +
           kStore + "/store/apps/details?id=" + kPackage + "</link><icon>" +
           server.Url("/icons/self.png") +
           "</icon><name>Missing Line</name></app>"
           "<app><link>" +
           kPromoted + "</link><icon>" + server.Url("/icons/rivers.png") +
           "</icon><name>Rivers</name></app>"
           "</moregames>";
}

class Session {
public:
    Session() {
        server_ = std::make_unique<RecordingServer>([this](const auto& req, auto& res) {
            if (req.path == "/api/remote_config.jsp")
                res.set_content(RemoteConfig(*server_), "text/json");
            else if (req.path == "/more_game/files/android.xml")
                res.set_content(MoreGames(*server_), "text/xml");
            else if (req.path.rfind("/icons/", 0) == 0)
                res.set_content(testsupport::PngBytes(64, 64), "image/png");
            else
                res.set_content("{}", "application/json");
        });
        content_ = std::make_shared<Vorlicket::PlaySceneContent>(
            Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
        Vorlicket::ServiceSettings services;
        services.storeHost = kStore;
        services.moreGamesHost = server_->Url("");
        auto platform = engine::Platform::CreateForTests();
        platform->ads->SetSimulation(engine::AdSimulation{});  // every format fills
        game_ = std::make_unique<Game>(
            std::move(platform),
            app::GameScenes(content_, nettest::SettingsFor(*server_, kPackage), services));
        game_->Boot(0);
    }
    ~Session() { TzNetWork::NetManager::Destroy(); }

    engine::Engine& engine() { return game_->engine(); }
    engine::SimulatedAdSdk& ads() { return *game_->platform().ads; }
    engine::Store& store() { return *game_->platform().store; }
    engine::FakeDevice& device() {
        return static_cast<engine::FakeDevice&>(*game_->platform().device);
    }
    const RecordingServer& server() const { return *server_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game_->input().BeginFrame();
            game_->Frame(Game::kHeadlessFrame);
        }
    }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    // Frames until `ready` holds, at most `limit`; false when it never did.
    template <class Ready>
    bool Until(Ready ready, int limit = 600) {
        for (int i = 0; i < limit && !ready(); ++i) Frames(1);
        return ready();
    }
    bool Shown(const char* name) { return engine().Find(name) != nullptr; }
    // Clicks a control on screen once it shows (up to 10 s).
    bool Click(const char* name) {
        if (!Until([&] { return Shown(name); })) return false;
        return engine::ClickControl(*game_, *engine().Find(name));
    }
    // Lets the network answer, in real time.
    void Settle() { engine::HeadlessDriver(*game_).Settle(10); }

    // Draws the level's solving stroke through the pointer.
    bool Solve(int level) {
        auto solution =
            leveltool::SolutionForLevel(content_->catalogue, *content_->templates, level);
        if (!solution) return false;
        const auto& stroke = solution->stroke;
        engine::PointerStroke(*game_, stroke);
        return Vorlicket::GameMgr::Instance()->_level == level + 1;
    }
    // After a solve: the interstitial comes up and is closed through its button.
    bool CloseInterstitial() {
        return Until([&] { return ads().showingFullScreenAd(); }, 120) &&
               Click("BtnCloseInterstitial") && Until([&] { return !ads().showingFullScreenAd(); });
    }
    bool Opened(const std::string& url) const {
        const auto& opened = static_cast<engine::FakeDevice&>(*game_->platform().device).openedUrls;
        return std::find(opened.begin(), opened.end(), url) != opened.end();
    }

private:
    std::unique_ptr<RecordingServer> server_;
    std::shared_ptr<Vorlicket::PlaySceneContent> content_;
    std::unique_ptr<Game> game_;
};

TEST(PlayerSession, ANewPlayerMeetsEveryAdAndPromptThroughTheControls) {
    engine::log::SetConsoleLevel(spdlog::level::err);
    Session s;
    s.Settle();  // the configuration arrives while the loading bar fills
    ASSERT_TRUE(s.Click("BtnPlay"));
    ASSERT_TRUE(s.Until([&] { return s.Shown("Leveltext"); }));
    s.Settle();  // the more-games document and its icons
    s.Frames(90);
    s.Settle();

    // Level 1: an interstitial a second after the solve, closed through its button.
    ASSERT_TRUE(s.Solve(1));
    EXPECT_FALSE(s.ads().showingFullScreenAd()) << "not before the cadence's second";
    ASSERT_TRUE(s.CloseInterstitial());
    ASSERT_TRUE(s.Click("NextLv"));

    // Level 2: the rating prompt, under the interstitial; five stars hand over to the store.
    ASSERT_TRUE(s.Solve(2));
    ASSERT_TRUE(s.CloseInterstitial());
    ASSERT_TRUE(s.Shown("PopupRateStar"));
    ASSERT_TRUE(s.Click("Star5"));
    s.Seconds(0.25);
    EXPECT_FALSE(s.Shown("PopupRateStar"));
    EXPECT_TRUE(s.Opened(kStore + "/store/apps/details?id=" + kPackage));
    ASSERT_TRUE(s.Click("NextLv"));

    // Level 3: the promotion popup at once; its download button follows the promoted link.
    ASSERT_TRUE(s.Solve(3));
    ASSERT_TRUE(s.Shown("PopupPush"));
    ASSERT_TRUE(s.CloseInterstitial());
    s.Settle();  // the promoted app's icon
    ASSERT_TRUE(s.Click("BtnDownloadGame"));
    EXPECT_FALSE(s.Shown("PopupPush"));
    EXPECT_TRUE(s.Opened(kPromoted));
    EXPECT_EQ(s.store().GetInt("pushDownloaded_com.studio.rivers", 0), 1);
    ASSERT_TRUE(s.Click("NextLv"));

    for (int level = 4; level <= 5; ++level) {
        ASSERT_TRUE(s.Solve(level)) << level;
        ASSERT_TRUE(s.CloseInterstitial()) << level;
        ASSERT_TRUE(s.Click("NextLv")) << level;
    }

    // Level 6: the hint costs a rewarded video; watched to its end, the markers show.
    auto markers = [] {
        int shown = 0;
        for (const auto& point : Vorlicket::LineDetector::Ins->Points)
            if (auto* image = point ? point->GetComponent<engine::Image>() : nullptr)
                shown += image->enabled();
        return shown;
    };
    ASSERT_TRUE(s.Click("sugg"));
    ASSERT_TRUE(s.Until([&] { return s.Shown("AdRewarded"); }, 10));
    EXPECT_EQ(markers(), 0);
    s.Seconds(5.1);
    ASSERT_TRUE(s.Click("BtnCloseRewarded"));
    ASSERT_TRUE(s.Until([&] { return markers() > 0; }, 10)) << "the reward shows the markers";
    ASSERT_TRUE(s.Solve(6));

    // What the servers saw: the configuration with the key, the document and the icons without.
    EXPECT_EQ(s.server().seenAt("/api/remote_config.jsp").size(), 1u);
    for (const char* plain : {"/more_game/files/android.xml", "/icons/rivers.png"}) {
        auto seen = s.server().seenAt(plain);
        ASSERT_FALSE(seen.empty()) << plain;
        for (const auto& request : seen) EXPECT_FALSE(request.Has("access-key")) << plain;
    }
}

}  // namespace
