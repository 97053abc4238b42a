// The remote configuration end to end: asked for at start, accepted or ignored by the rules,
// stored, read back on the next run, and announced to its subscribers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestKit.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

using nettest::NetGame;
using nettest::RecordingServer;
using nettest::SettingsFor;
using TzNetWork::NetManager;

namespace {

// A component that counts the announcements it hears, in a shared journal.
class Listener : public engine::Behaviour<Listener> {
public:
    // Must be set before the first announcement, as the handler writes through it unchecked. The
    // vector has to outlive the game, which is why tests declare it first.
    std::vector<std::string>* journal = nullptr;
    void Listen() {
        // Subscribing with a Ref to itself ties the handler to this component, so it is skipped
        // once the component is destroyed and the captured `this` is not used after that.
        NetManager::OnCallback.Subscribe(engine::Ref<Listener>(this),
                                         [this] { journal->push_back(object().name); });
    }
};

// A server whose configuration answer is `text`.
RecordingServer Answering(std::string text) {
    // The text is captured by copy because the handler outlives this function. The server is built
    // directly in the caller's variable and never moved, which matters as its own handlers hold
    // its address. Other paths get "{}", so only the configuration request sees the text.
    return RecordingServer([text](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.path == "/api/remote_config.jsp" ? text : "{}", "application/json");
    });
}

// A game on a store file in `dir`, answered by `server` (or offline when it is null).
struct Launch {
    // The store is replaced in the hook that runs before the game boots, so start-up already reads
    // the file in `dir`.
    Launch(const testsupport::TempDir& dir, const RecordingServer* server)
        : net(server ? SettingsFor(*server) : TzNetWork::ServerSettings{},
              [&dir](engine::Platform& p) { p.store = engine::Store::Open(dir / "prefs.db"); }) {
        net.Settle();
    }
    NetGame net;
};

// The literals pin the defaults themselves; a comparison with a fresh record alone would follow
// any change to them. The text comparison at the end covers the fields not listed, with code and
// msg left empty on both sides.
void ExpectDefaults(const DataRemote& d) {
    const DataRemote fresh;
    EXPECT_EQ(d.indexShowAds, 1);
    EXPECT_EQ(d.Rate_indexShow, 10);
    EXPECT_EQ(d.Rate_levelStartShow, 10);
    EXPECT_EQ(d.Push_indexShow, 20);
    EXPECT_EQ(d.Push_levelStartShow, 15);
    EXPECT_EQ(d.Ads_TimeAutoShow, 0);
    EXPECT_EQ(d.Ads_LevelStartAds, 1);
    EXPECT_EQ(d.Ads_IndexShowAds, 1);
    EXPECT_FLOAT_EQ(d.version_Adr, 0.4f);
    EXPECT_EQ(d.indexLoadLevelGroup, 0);
    EXPECT_EQ(ToJsonText(RemoteConfigData{.code = {}, .msg = {}, .data = d}),
              ToJsonText(RemoteConfigData{.code = {}, .msg = {}, .data = fresh}));
}

}  // namespace

TEST(RemoteConfig, AFirstRunWithoutNetworkGivesAndStoresTheDefaults) {
    testsupport::TempDir dir;
    Launch run(dir, nullptr);
    ExpectDefaults(RemoteConfigManager::Config().data);
    // The defaults are written even though no answer came.
    EXPECT_EQ(run.net.store().GetString(RemoteConfigManager::REMOTE_CONFIG_KEY),
              ToJsonText(RemoteConfigData{}));
}

TEST(RemoteConfig, AnswersAreAcceptedOrIgnoredByTheirText) {
    struct Case {
        const char* name;
        std::string answer;
        bool accepted;
        // An answer counts when it contains "data" in lower case and parses as a JSON object. So
        // "no data today" in msg is enough, and as that answer has no data member the value
        // becomes the default 1. "data{{" passes the first test and fails the second, leaving the
        // stored 7.
        int indexShowAds;  // after the answer
    };
    // Before each answer the store holds a record with other values.
    RemoteConfigData earlier;
    // 7 and 5 differ from the defaults 1 and 10, so a kept record, a reset one and the answered 3
    // can be told apart.
    earlier.data.indexShowAds = 7;
    earlier.data.Rate_indexShow = 5;
    const std::vector<Case> cases = {
        {"only data.indexShowAds", R"({"data":{"indexShowAds":3}})", true, 3},
        {"msg mentions data, no data member", R"({"code":"1","msg":"no data today"})", true, 1},
        {"upper case DATA", "DATA", false, 7},
        {"empty", "", false, 7},
        {"no data anywhere", R"({"code":"0"})", false, 7},
        {"not JSON", "data{{", false, 7},
        {"JSON but not an object", R"(["data"])", false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        {
            // Opened in a scope of its own, so this handle is released before the game opens the
            // same file.
            auto store = engine::Store::Open(dir / "prefs.db");
            store->SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, ToJsonText(earlier));
        }
        auto server = Answering(c.answer);
        std::vector<std::string> heard;
        NetGame net(SettingsFor(server), [&dir](engine::Platform& p) {
            p.store = engine::Store::Open(dir / "prefs.db");
        });
        auto* listener = net.engine().CreateObject("L")->AddComponent<Listener>();
        listener->journal = &heard;
        // Subscribed before Settle runs the frames that handle the answer; any later and the
        // announcement would be missed.
        listener->Listen();
        net.Settle();
        const RemoteConfigData& now = RemoteConfigManager::Config();
        EXPECT_EQ(now.data.indexShowAds, c.indexShowAds);
        EXPECT_EQ(now.data.Rate_indexShow, c.accepted ? 10 : 5) << "an answer replaces it whole";
        EXPECT_EQ(heard.size(), c.accepted ? 1u : 0u);
        EXPECT_EQ(net.store().GetString(RemoteConfigManager::REMOTE_CONFIG_KEY),
                  ToJsonText(c.accepted ? now : earlier));
    }
}

TEST(RemoteConfig, AnAcceptedAnswerIsAppliedAgainOnARunWithoutNetwork) {
    testsupport::TempDir dir;
    {
        // The scope ends the first game and then its server before the second launch opens the
        // same store file.
        auto server = Answering(R"({"data":{"Ads_TimeAutoShow":30,"version_Adr":1.25}})");
        Launch online(dir, &server);
        EXPECT_EQ(RemoteConfigManager::Config().data.Ads_TimeAutoShow, 30);
    }
    Launch offline(dir, nullptr);
    // Only the store can supply 30 here: the default is 0 and this run has no server.
    EXPECT_EQ(RemoteConfigManager::Config().data.Ads_TimeAutoShow, 30);
    EXPECT_FLOAT_EQ(RemoteConfigManager::Config().data.version_Adr, 1.25f);
}

TEST(RemoteConfig, AStoredTextThatNoLongerParsesIsReplacedByTheDefaults) {
    // Cut short, and a number beyond a double's range (which the JSON reader throws on).
    for (const char* stored : {"{\"data\":", "{\"data\":{\"version_Adr\":1e400}}"}) {
        SCOPED_TRACE(stored);
        testsupport::TempDir dir;
        {
            auto store = engine::Store::Open(dir / "prefs.db");
            store->SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, stored);
        }
        // Opened before the launch, since the stored text is read and the warning written during
        // start-up.
        engine::log::LogCapture log;
        Launch offline(dir, nullptr);
        ExpectDefaults(RemoteConfigManager::Config().data);
        EXPECT_EQ(offline.net.store().GetString(RemoteConfigManager::REMOTE_CONFIG_KEY),
                  ToJsonText(RemoteConfigData{}));
        EXPECT_TRUE(log.Contains(spdlog::level::warn, "stored remote configuration"));
    }
}

TEST(RemoteConfig, AnAnswerOverOneMebibyteChangesNothing) {
    // The padding alone is as long as the limit, so the whole text exceeds it. It is otherwise a
    // valid answer with a data member, so only its size can keep 9 from replacing the default 1.
    std::string huge = R"({"data":{"indexShowAds":9},"pad":")" +
                       std::string(NetMonobehavior::kMaxAnswerBytes, 'x') + "\"}";
    auto server = Answering(huge);
    std::vector<std::string> heard;
    engine::log::LogCapture log;
    NetGame net(SettingsFor(server));
    net.Settle();
    EXPECT_EQ(RemoteConfigManager::Config().data.indexShowAds, 1);
    EXPECT_TRUE(log.Contains("failed remote callback: "));
}

TEST(RemoteConfig, HandlersRunInSubscriptionOrderAndGoneOnesAreSkipped) {
    // Accepted although it sets no value: the announcement follows acceptance, not a change in the
    // settings.
    auto server = Answering(R"({"data":{}})");
    std::vector<std::string> heard;
    NetGame net(SettingsFor(server));
    for (const char* name : {"first", "second", "third"}) {
        auto* l = net.engine().CreateObject(name)->AddComponent<Listener>();
        l->journal = &heard;
        l->Listen();
    }
    // Destroyed after subscribing and before the answer is handled, so its subscription is still
    // listed but its owner is gone.
    net.engine().Destroy(net.engine().Find("second"));
    net.Settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "third"}));
    // The announcement does not use up the subscriptions; the remaining listeners stay registered.
    EXPECT_TRUE(NetManager::OnCallback.HasHandlers());
}
