// Whole headless sessions of the game against a local server: launch, main screen, two solved
// levels, and the requests the server received; and the logs of a session that sends every kind
// of request, searched for the secrets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include "NetTestKit.h"
#include "app/ContentDir.h"
#include "app/GameScenes.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/sdk/SimulatedPushSdk.h"
#include "game/DrawLineCtr.h"
#include "game/GameMgr.h"
#include "net/PushMessaging.h"
#include "services/Rv_Interface.h"
#include "shell/MainUI.h"
#include "shell/PlayScene.h"
#include "tools/leveltool/Solutions.h"
#include "tools/leveltool/Strokes.h"

using nettest::RecordingServer;
using nettest::SettingsFor;

namespace {

using Vorlicket::PlaySceneContent;

const std::shared_ptr<const PlaySceneContent>& Content() {
    static auto content = std::make_shared<const PlaySceneContent>(
        Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
    return content;
}

// The shipped game on the test platform, talking to the servers of `settings`.
class Session {
public:
    explicit Session(const TzNetWork::ServerSettings& settings)
        : game_(engine::Platform::CreateForTests(), app::GameScenes(Content(), settings)) {
        game_.Boot(0);
    }
    ~Session() { TzNetWork::NetManager::Destroy(); }

    engine::Game& game() { return game_; }
    void Frame() { game_.Frame(engine::Game::kHeadlessFrame); }
    bool FramesUntil(int limit, const std::function<bool()>& done) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    // Real-time frames until no request is pending, as a script's `settle`.
    void Settle() { engine::HeadlessDriver(game_).Settle(); }
    // From launch into the play scene on level 1.
    bool Play() {
        engine::Engine& e = game_.engine();
        if (!FramesUntil(600, [&] { return e.activeScene() == 1 && e.Find("BtnPlay"); }))
            return false;
        if (!engine::ClickControl(game_, *e.Find("BtnPlay"))) return false;
        return FramesUntil(10, [&] { return e.activeScene() == 2 && Vorlicket::MainUI::Ins; });
    }
    // Solves the level on screen and presses NEXT once it shows.
    bool SolveAndGoOn(int level) {
        auto solution =
            leveltool::SolutionForLevel(Content()->catalogue, *Content()->templates, level);
        if (!solution) return false;
        auto stroke = leveltool::HandDrawn(solution->stroke, leveltool::kHandSpeed,
                                           leveltool::kHandWobble, std::uint32_t(level));
        engine::PointerStroke(game_, stroke);
        auto* hud = Vorlicket::MainUI::Ins.Get();
        if (!FramesUntil(200, [&] { return hud->NextLv->activeSelf(); })) return false;
        return engine::ClickControl(game_, *hud->NextLv);
    }

private:
    engine::Game game_;
};

}  // namespace

TEST(Session, TheServerHearsTheLaunchAndTwoReportsPerSolvedLevel) {
    RecordingServer server;
    ASSERT_TRUE(server.running());
    Session session(SettingsFor(server, "com.example.app"));
    ASSERT_TRUE(session.Play());
    session.Settle();
    EXPECT_EQ(server.seenAt("/api/user.jsp").size(), 1u);
    EXPECT_EQ(server.seenAt("/api/remote_config.jsp").size(), 1u);
    EXPECT_TRUE(server.seenAt("/").empty()) << "nothing is reported before a solve";

    engine::log::LogCapture log;
    for (int level = 1; level <= 2; ++level) ASSERT_TRUE(session.SolveAndGoOn(level)) << level;
    session.Settle();
    // Sent in this order (the server may receive them in either): level report, then ad report.
    std::vector<std::string> sent;
    for (const auto& line : log.Lines())
        if (line.text.starts_with("<color=#0092cc>TzNetWork.")) sent.push_back(line.text);
    const std::string level = "<color=#0092cc>TzNetWork.CSLevelLog</color>";
    const std::string ad = "<color=#0092cc>TzNetWork.CSAdLog</color>";
    EXPECT_EQ(sent, (std::vector<std::string>{level, ad, level, ad}));
    std::vector<nlohmann::json> levels, ads;
    for (const auto& r : server.seenAt("/")) {
        auto body = nlohmann::json::parse(r.body);
        (body.contains("difficulty") ? levels : ads).push_back(body);
    }
    ASSERT_EQ(levels.size(), 2u);
    ASSERT_EQ(ads.size(), 2u);
    // Each report travels on its own connection: on a loaded machine the second level's may
    // arrive first.
    auto byLevel = [](const nlohmann::json& a, const nlohmann::json& b) {
        return a.value("level", 0) < b.value("level", 0);
    };
    std::sort(levels.begin(), levels.end(), byLevel);
    std::sort(ads.begin(), ads.end(), byLevel);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(levels[i]["level"], int(i) + 1);
        EXPECT_EQ(levels[i]["difficulty"], "easy");
        EXPECT_EQ(levels[i]["status"], "pass");
        EXPECT_EQ(levels[i]["where"], "storymode");
        EXPECT_EQ(ads[i]["type"], "Interstitial");
        EXPECT_EQ(ads[i]["adWhere"], "inter_endgame");
        EXPECT_EQ(ads[i]["level"], int(i) + 1) << "the best level solved";
    }
    EXPECT_EQ(server.seen().size(), 6u) << "nothing else was sent";
}

TEST(Session, NoLogLineCarriesASecret) {
    const std::string accessKey = "0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d";
    const std::string loggingKey = "Lk9ZqT2mWx7RbV4nPc8sYd3hFj6gAe5u";
    RecordingServer server;
    httptest::RefusingPort closed;
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port());
    std::vector<std::string> tokens = {"sim:another-token-2718"};
    engine::log::LogCapture log;
    {
        // Answered: the notification, the configuration, the reports of a solve; and push
        // messaging up, with the device's token and one more delivered.
        Session online(SettingsFor(server, "com.example.app"));
        ASSERT_TRUE(online.Play());
        ASSERT_TRUE(online.SolveAndGoOn(1));
        online.Settle();
        ASSERT_TRUE(online.FramesUntil(600, [] {
            return PushMessaging::current && PushMessaging::current->isInitPush.load();
        }));
        auto& push = *online.game().platform().push;
        tokens.push_back(push.token());
        push.DeliverToken(tokens.front());
        online.FramesUntil(2, [] { return false; });
    }
    {
        // Failing: the same requests against a port that refuses them.
        TzNetWork::ServerSettings failing;
        failing.apiServer = refused;
        failing.accessKey = accessKey;
        failing.loggingEndpoints["com.example.app"] = refused + "/?apikey=" + loggingKey;
        Session offline(failing);
        ASSERT_TRUE(offline.Play());
        ASSERT_TRUE(offline.SolveAndGoOn(1));
        offline.Settle();
    }
    ASSERT_GE(server.seen().size(), 4u);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(accessKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(loggingKey), std::string::npos) << line.text;
        for (const auto& token : tokens)
            EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
    }
    EXPECT_TRUE(log.Contains("Received Registration Token: "));
    EXPECT_TRUE(log.Contains("Start Connect With: ")) << "the endpoint is logged, without its key";
}

TEST(Session, TheFacadeTakesTheLevelGroupFromEachAcceptedConfiguration) {
    RecordingServer server([](const httplib::Request& req, httplib::Response& res) {
        res.set_content(
            req.path == "/api/remote_config.jsp" ? R"({"data":{"indexLoadLevelGroup":3}})" : "{}",
            "application/json");
    });
    Session session(SettingsFor(server, "com.example.app"));
    ASSERT_TRUE(session.Play());
    session.Settle();
    ASSERT_TRUE(Vorlicket::Rv_Interface::current);
    EXPECT_EQ(Vorlicket::Rv_Interface::current->indexLoadLevelGroup, 3);

    RemoteConfigData later;
    later.data.indexLoadLevelGroup = 1;
    RemoteConfigManager::Config(later);
    TzNetWork::NetManager::OnCallback.Raise();
    EXPECT_EQ(Vorlicket::Rv_Interface::current->indexLoadLevelGroup, 1);
}
