// The transport against real HTTP servers on 127.0.0.1: what goes on the wire, and which path
// (success or failure) each kind of answer takes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <optional>

#include "NetTestKit.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "net/LogManager.h"
#include "tests/engine/http/SelfSignedIdentity.h"

using nettest::NetGame;
using nettest::RecordingServer;
using nettest::SettingsFor;
using TzNetWork::NetManager;
using TzNetWork::WebRequest;

namespace {

// Returns the top-level keys in the order they were written. ordered_json is needed for that,
// since plain nlohmann::json sorts its keys. Malformed text throws, which fails the test.
std::vector<std::string> Keys(const std::string& json) {
    std::vector<std::string> keys;
    const auto object = nlohmann::ordered_json::parse(json);
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// What one request's callbacks saw.
struct Outcome {
    // Two optionals rather than a flag, so a test can tell which callback ran and also catch both
    // or neither running. Each holds a copy of the request, readable after the callback has
    // returned.
    std::optional<WebRequest> success;
    std::optional<WebRequest> failure;
};

}  // namespace

TEST(Transport, TheFirstFrameAnnouncesTheDeviceAndAsksForTheConfigurationAtOnce) {
    RecordingServer server;
    ASSERT_TRUE(server.running());
    auto settings = SettingsFor(server);
    NetGame net(settings);
    // The device fields are set before the first frame, because that is when the manager reads
    // them and builds both requests.
    net.device().version = "2.3.4";
    net.device().region = "VN";
    net.device().timeZone = "Asia/Ho_Chi_Minh";
    net.Frame();
    EXPECT_EQ(net.game().platform().http->pending(), 2u)
        << "both requests start on the first frame";
    net.Settle();

    NetManager& manager = NetManager::Instance();
    EXPECT_EQ(manager.platform, "android");
    EXPECT_EQ(manager.version, "2.3.4");
    EXPECT_EQ(manager.country, "VN");
    EXPECT_EQ(manager.uri, settings.loggingEndpoints.begin()->second);

    auto notify = server.seenAt("/api/user.jsp");
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_EQ(notify[0].method, "POST");
    EXPECT_EQ(notify[0].Header("access-key"), settings.accessKey);
    EXPECT_EQ(notify[0].Header("Transfer-Encoding"), "chunked");
    EXPECT_EQ(notify[0].Header("Accept"), "text/json");
    EXPECT_EQ(notify[0].Header("Content-Type"), "application/json");
    // Compares the order of the fields as well as their names, so adding, dropping or moving one
    // fails here.
    EXPECT_EQ(Keys(notify[0].body),
              (std::vector<std::string>{"clientTime", "request_id", "player_id", "player_name",
                                        "version", "platform", "country", "timezone"}));
    auto body = nlohmann::json::parse(notify[0].body);
    const std::string id = net.device().uniqueId;
    const std::string requestId = body["request_id"];
    // Cuts the device id off the end of the request id to leave the leading stamp. With id "abc",
    // "1700abc" gives 7 - 3 = 4 characters, "1700". The min keeps the unsigned subtraction from
    // wrapping when the request id is the shorter: "ab" gives 2 - 2 = 0, an empty stamp, which the
    // next check rejects.
    const std::string stamp =
        requestId.substr(0, requestId.size() - std::min(id.size(), requestId.size()));
    // The check for an empty stamp is needed because all_of is true for an empty range.
    EXPECT_TRUE(
        requestId.ends_with(id) && !stamp.empty() &&
        std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        << requestId;
    EXPECT_EQ(body["player_id"], id);
    EXPECT_EQ(body["player_name"], id);
    EXPECT_EQ(body["version"], "2.3.4");
    EXPECT_EQ(body["platform"], "android");
    EXPECT_EQ(body["country"], "VN");
    EXPECT_EQ(body["timezone"], "Asia/Ho_Chi_Minh");

    auto config = server.seenAt("/api/remote_config.jsp");
    ASSERT_EQ(config.size(), 1u);
    EXPECT_EQ(config[0].method, "GET");
    EXPECT_EQ(config[0].Header("access-key"), settings.accessKey);
    EXPECT_EQ(config[0].target, "/api/remote_config.jsp?player_id=" + id + "&environment=RELEASED");
}

TEST(Transport, ReportsGoToTheLoggingEndpointWithoutTheAccessKey) {
    RecordingServer server;
    NetGame net(SettingsFor(server));
    // Lets the start-up requests finish first, since the logging endpoint is only known once the
    // transport has started.
    net.Settle();
    TzNetWork::LogManager::LogLevel(12, TzNetWork::LevelDifficulty::Hell, 7,
                                    TzNetWork::PassLevelStatus::Repass, "storymode");
    TzNetWork::LogManager::LogAds(TzNetWork::AdsType::Interstitial, "inter_endgame", 11);
    net.Settle();

    auto reports = server.seenAt("/");
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& r : reports) {
        EXPECT_EQ(r.method, "POST");
        // The logging endpoint identifies the sender by the apikey in its query, so the access key
        // for the API server must not leak to it.
        EXPECT_FALSE(r.Has("access-key"));
        EXPECT_EQ(r.Header("Transfer-Encoding"), "chunked");
        EXPECT_EQ(r.Param("apikey"), "Lk9ZqT2mWx7RbV4nPc8sYd3hFj6gAe5u");
    }
    // The server may receive them in either order.
    auto isLevel = [](const nettest::Seen& r) {
        // Only a level report has a difficulty field, so its presence tells the two kinds apart.
        return nlohmann::json::parse(r.body).contains("difficulty");
    };
    // If both reports were of one kind, the two names would still be bound to different reports,
    // and the field checks below would fail on the wrong one.
    const auto& level = isLevel(reports[0]) ? reports[0] : reports[1];
    const auto& ad = isLevel(reports[0]) ? reports[1] : reports[0];
    auto l = nlohmann::json::parse(level.body);
    EXPECT_EQ(l["level"], 12);
    EXPECT_EQ(l["difficulty"], "hell");
    EXPECT_EQ(l["duration"], 7);
    EXPECT_EQ(l["status"], "repass");
    EXPECT_EQ(l["where"], "storymode");
    EXPECT_EQ(l["platform"], "android");
    auto a = nlohmann::json::parse(ad.body);
    EXPECT_EQ(a["type"], "Interstitial");
    EXPECT_EQ(a["adWhere"], "inter_endgame");
    EXPECT_EQ(a["level"], 11);
    // These fields must be sent as empty strings. A missing one would read as null through
    // operator[], which does not equal "".
    for (const char* empty : {"sessionId", "adId", "adSource", "adName"}) EXPECT_EQ(a[empty], "");
}

TEST(Transport, EachKindOfAnswerTakesItsPath) {
    // Covers the plain HTTP answers. The start-up requests of the game below get the last branch,
    // "fine".
    RecordingServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/broken") {
            res.status = 500;
            res.set_content("the server broke", "text/plain");
        } else if (req.path == "/missing") {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        } else {
            res.set_content("fine", "text/plain");
        }
    });
    httptest::RefusingPort closed;
    httptest::SelfSignedIdentity identity;
    ASSERT_TRUE(identity.ready());
    // A TLS server whose certificate no authority has signed. Its handlers would answer normally,
    // so a failure in the two https cases comes from the client rejecting the certificate and not
    // from the server.
    httptest::LoopbackServer tls(
        [](httplib::Server& s) {
            s.Get(".*",
                  [](const auto&, auto& res) { res.set_content("{\"data\":{}}", "text/plain"); });
            s.Post(".*", [](const auto&, auto& res) {
                res.set_content("must not arrive", "text/plain");
            });
        },
        std::make_unique<httplib::SSLServer>(identity.certificate(), identity.key()), "https");
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";

    // One row of the table: which routine to run, against which address, and which callback must
    // follow.
    struct Case {
        const char* name;
        bool post;
        std::string url;
        bool succeeds;
        std::string text;  // what the success callback reads
    };
    // The two methods treat an error status differently: a POST answered 500 still reaches the
    // success callback with its body, while a GET answered 404 fails. Refused, empty and untrusted
    // addresses fail for both methods where listed.
    const std::vector<Case> cases = {
        {"POST answered 500 is an answer", true, server.Url("/broken"), true, "the server broke"},
        {"POST answered 200", true, server.Url("/fine"), true, "fine"},
        {"GET answered 200", false, server.Url("/fine"), true, "fine"},
        {"GET answered 404 fails", false, server.Url("/missing"), false, ""},
        {"POST refused", true, refused, false, ""},
        {"GET refused", false, refused, false, ""},
        {"POST to the empty endpoint", true, "", false, ""},
        {"GET of a self-signed https peer", false, tls.Url("/"), false, ""},
        {"POST to a self-signed https peer", true, tls.Url("/"), false, ""},
    };
    NetGame net(SettingsFor(server));
    // The game's own start-up requests are finished here, so their log lines cannot enter the
    // per-case captures and upset the warning count.
    net.Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, as is the Outcome, so neither a log line nor a callback from
        // one row can satisfy the next.
        engine::log::LogCapture log;
        Outcome seen;
        auto onSuccess = [&](const WebRequest& www) { seen.success = www; };
        auto onFailure = [&](const WebRequest& www) { seen.failure = www; };
        auto& t = net.transport();
        if (c.post)
            t.StartRoutine(t.IESend(c.url, "{\"a\":1}", false, onSuccess, onFailure));
        else
            t.StartRoutine(t.IEGet(c.url, onSuccess, onFailure));
        // Must finish before this pass of the loop ends, because the callbacks hold references to
        // its locals.
        net.Settle();
        // Together these two require exactly one callback: the expected one ran and the other did
        // not.
        EXPECT_EQ(seen.success.has_value(), c.succeeds);
        EXPECT_EQ(seen.failure.has_value(), !c.succeeds);
        if (c.succeeds) {
            EXPECT_EQ(seen.success->text, c.text);
            // The logged line ends with a space after the text, as in "Response-Get: fine ".
            const std::string line = (c.post ? "Response-Send: " : "Response-Get: ") + c.text + " ";
            EXPECT_TRUE(log.Contains(spdlog::level::info, line)) << line;
        } else {
            EXPECT_FALSE(seen.failure->error.empty());
            EXPECT_EQ(log.Count(spdlog::level::warn), 1)
                << "one warning: the address and the error";
        }
    }
}

TEST(Transport, ASilentServerEndsOnTheFailurePathAfterFiveSecondsWhileFramesGoOn) {
    // Declared before the server so that it is destroyed after it; handlers still running may be
    // waiting on it.
    httptest::Gate gate;
    RecordingServer server([&gate](const auto&, auto& res) {
        // Nine seconds is longer than the five-second time-out, so the client gives up first, yet
        // the handler still ends by itself if the gate is never opened.
        gate.WaitUpTo(std::chrono::seconds(9));
        res.set_content("too late", "text/plain");
    });
    NetGame net(SettingsFor(server));
    Outcome seen;
    auto& t = net.transport();
    const auto start = std::chrono::steady_clock::now();
    // No frame has run yet, so the game's start-up requests also begin during the Settle below and
    // wait on the same gate.
    t.StartRoutine(t.IEGet(
        server.Url("/slow"), [&](const WebRequest& w) { seen.success = w; },
        [&](const WebRequest& w) { seen.failure = w; }));
    const int frames = net.Settle(8);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Opened before the assertions, since a failed ASSERT returns at once and would leave the
    // handlers waiting out their nine seconds.
    gate.Open();
    ASSERT_TRUE(seen.failure.has_value());
    EXPECT_FALSE(seen.success.has_value());
    // The bound is 100 ms short of five seconds to allow for timer slack.
    EXPECT_GE(waited, std::chrono::milliseconds(4900)) << "the time-out is five seconds";
    // A main loop blocked by the request would have counted only a handful of frames.
    EXPECT_GT(frames, 100) << "frames kept running while the request waited";
}

TEST(Transport, TheConfigurationRequestEncodesItsQueryValues) {
    RecordingServer server;
    auto settings = SettingsFor(server);
    settings.environment = Evironment::DEV;
    NetGame net(settings);
    // Chosen to break a query built without encoding: sent raw, it would split into player_id=ab
    // and a second parameter, key. Encoded, & becomes %26, = becomes %3D and the space %20, and
    // the server decodes it back to the same id.
    net.device().uniqueId = "ab&key=x y";
    net.Settle();
    auto config = server.seenAt("/api/remote_config.jsp");
    ASSERT_EQ(config.size(), 1u);
    EXPECT_EQ(config[0].target,
              "/api/remote_config.jsp?player_id=ab%26key%3Dx%20y&environment=DEV");
    EXPECT_EQ(config[0].Param("player_id"), "ab&key=x y");
    EXPECT_EQ(config[0].params.count("key"), 0u) << "a device id cannot add parameters";
}

TEST(Transport, ThePushLogSwitchIsStoredAndChangesNoSend) {
    RecordingServer server;
    NetGame net(SettingsFor(server));
    net.Settle();
    auto& t = net.transport();
    EXPECT_TRUE(t.IsOpenPushLog()) << "a fresh install";
    t.SetIsOpenPushLog(false);
    EXPECT_FALSE(t.IsOpenPushLog());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(net.store().GetInt("keyIsOpenPushLog", -1), 0);
    // Sent while the switch is off; the one report the server sees shows that the switch does not
    // hold it back.
    TzNetWork::LogManager::LogAds(TzNetWork::AdsType::RewardedVideo, "rewardads_giftbox", 3);
    net.Settle();
    EXPECT_EQ(server.seenAt("/").size(), 1u);
    t.SetIsOpenPushLog(true);
    EXPECT_EQ(net.store().GetInt("keyIsOpenPushLog", -1), 1);
}

TEST(Transport, ADuplicateInALaterSceneRemovesItsWholeObject) {
    RecordingServer server;
    NetGame net(SettingsFor(server));
    // One frame lets the original start and become the current one, so the component added next is
    // the duplicate.
    net.Frame();
    NetMonobehavior* first = NetMonobehavior::Current();
    engine::Object* copy = net.engine().CreateObject("Copy");
    copy->AddComponent<NetMonobehavior>();
    net.Settle();
    EXPECT_EQ(NetMonobehavior::Current(), first);
    EXPECT_EQ(net.engine().Find("Copy"), nullptr);
    // Start-up sends one device notification, so a copy that had started would raise this count to
    // 2.
    EXPECT_EQ(server.seenAt("/api/user.jsp").size(), 1u) << "the copy started nothing";
}

TEST(Transport, AReportMadeBeforeTheTransportStartsCarriesTheDefaultsAndGoesNowhere) {
    RecordingServer server;
    NetGame net(SettingsFor(server));  // built, its first frame not run yet
    engine::log::LogCapture log;
    TzNetWork::LogManager::LogLevel(1, TzNetWork::LevelDifficulty::Easy, 0,
                                    TzNetWork::PassLevelStatus::Pass, "storymode");
    // Country, version and platform have their built-in values because the manager has not read
    // the device yet. The closing brace in the text also pins them as the report's last fields.
    EXPECT_TRUE(log.Contains(R"("country":"EN","version":"1.0","platform":"PC"})"));
    // The transport starts during this call and learns its endpoint, but the report keeps the
    // empty address it was made with and is not sent again.
    net.Settle();
    EXPECT_TRUE(server.seenAt("/").empty()) << "it went to the endpoint of before the start: none";
    EXPECT_TRUE(log.Contains(spdlog::level::warn, ": ")) << "and ended on the failure path";
}
