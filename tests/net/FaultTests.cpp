// The shipped game against servers that fail in every way we know (tests/support/NetFaults.h):
// for each fault, what the game takes from the answers, what it keeps in the store, and that it
// goes on playing while the fault happens. One test per row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "net/RemoteConfigData.h"
#include "net/RemoteConfigManager.h"
#include "services/Rv_PushMoreGames.h"
#include "tests/support/NetFaults.h"

namespace {

using netfaults::FaultSession;
using netfaults::NetFault;

// Defaults: no answer accepted; AcceptedDefaults: one accepted that sets nothing; Sent: the
// answer's settings; SentButOne: all of them but one of the wrong shape.
enum class Config { Defaults, Sent, AcceptedDefaults, SentButOne };

// What the game does with a row's answers.
struct Outcome {
    const char* fault;
    Config config;
    // For SentButOne: the one setting of the answer that keeps its default.
    std::function<bool(const DataRemote&)> badSettingKeptDefault;
    int apps;           // apps of the more-games list taken
    bool hudIcon;       // the HUD's more-games image shows a downloaded icon
    bool popup;         // the promotion popup comes up after level 1
    bool popupIcon;     // with its icon
    bool slow = false;  // the answers take seconds: both levels are solved while they are awaited
};

const DataRemote kDefaults{};
// The longest answer logged (64 KiB, a configuration's or a report's) and a few words around it.
constexpr std::size_t kLongestLogLine = (std::size_t{64} << 10) + 256;

const Outcome kOutcomes[] = {
    {"none", Config::Sent, {}, 2, true, true, true},
    {"connection refused", Config::Defaults, {}, 0, false, false, false},
    {"name does not resolve", Config::Defaults, {}, 0, false, false, false},
    {"no answer", Config::Defaults, {}, 0, false, false, false, true},
    {"a byte a second", Config::Defaults, {}, 0, false, false, false, true},
    {"reset mid-body", Config::Defaults, {}, 0, false, false, false},
    // A GET of the configuration fails on an error status; the document's body is read
    // whatever the status, and an error page holds no apps.
    {"status 500", Config::Defaults, {}, 0, false, false, false},
    {"status 404", Config::Defaults, {}, 0, false, false, false},
    {"2 MiB body", Config::Defaults, {}, 0, false, false, false},
    {"10 MiB body", Config::Defaults, {}, 0, false, false, false},
    {"invalid JSON", Config::Defaults, {}, 2, true, false, false},
    {"wrong shape: integer", Config::SentButOne,
     [](const DataRemote& d) { return d.indexShowAds == kDefaults.indexShowAds; }, 2, true, false,
     false},
    {"wrong shape: integer out of range", Config::SentButOne,
     [](const DataRemote& d) { return d.indexShowAds == kDefaults.indexShowAds; }, 2, true, false,
     false},
    // The switch keeps "off": no popup although a link is sent.
    {"wrong shape: boolean", Config::SentButOne,
     [](const DataRemote& d) {
         return !d.Push_Adr_isOpenShow && d.Push_Adr_linkGame == netfaults::kPromoted;
     },
     2, true, false, false},
    // No link, so no package: counted as followed, no popup.
    {"wrong shape: text", Config::SentButOne,
     [](const DataRemote& d) { return d.Push_Adr_isOpenShow && d.Push_Adr_linkGame.empty(); }, 2,
     true, false, false},
    {"wrong shape: float", Config::SentButOne,
     [](const DataRemote& d) { return d.version_Adr == kDefaults.version_Adr; }, 2, true, false,
     false},
    {"wrong shape: record", Config::AcceptedDefaults, {}, 2, true, false, false},
    // Well-formed, but a hundred times a record's size: reading it would take frames' time.
    {"100 KiB of JSON", Config::Defaults, {}, 2, true, false, false},
    {"wrong shape: null", Config::SentButOne,
     [](const DataRemote& d) { return d.indexShowAds == kDefaults.indexShowAds; }, 2, true, false,
     false},
    {"wrong shape: not an object", Config::Defaults, {}, 2, true, false, false},
    {"deeply nested JSON", Config::AcceptedDefaults, {}, 2, true, false, false},
    {"invalid UTF-8 in JSON", Config::Defaults, {}, 2, true, false, false},
    {"invalid UTF-8 in XML", Config::Sent, {}, 2, true, true, true},
    // Well-formed, with thousands of apps: refused by its size, as parsing it would take frames.
    {"300 KiB document", Config::Sent, {}, 0, false, true, true},
    // Nested markup in an entry's text counts as text, however deep.
    {"deeply nested XML", Config::Sent, {}, 2, true, true, true},
    {"malformed XML", Config::Sent, {}, 0, false, true, true},
    {"HTML in place of XML", Config::Sent, {}, 0, false, true, true},
    {"not an image", Config::Sent, {}, 2, false, true, false},
    {"largest icon taken", Config::Sent, {}, 2, true, true, true},
    // Decoding it would take a frame's whole time: refused like any picture over the limit.
    {"1024 x 1024 icon", Config::Sent, {}, 2, false, true, false},
    {"huge image", Config::Sent, {}, 2, false, true, false},
};

// Every key the game may store; nothing else may appear.
const std::set<std::string> kKeys = {
    "curReachedlevel", "reachedlevel",       "SaveLlMax",
    "lvMaxMainSceen",  "isturnOff",          "muted",
    "isVibrateOff",    "sc_remote_config",   "keyIsOpenPushLog",
    "MatchPlayNumber", "CountMatchShowPush", "isRate",
    "isshowrate",      "isShowFirstLevel",
};

const Outcome& OutcomeOf(const NetFault& fault) {
    for (const Outcome& o : kOutcomes)
        if (fault.name == o.fault) return o;
    static const Outcome none{"?", Config::Defaults, {}, -1, false, false, false};
    return none;
}

// The record's text for comparing settings.
std::string JsonOf(const DataRemote& data) {
    RemoteConfigData record;
    record.data = data;
    return ToJsonText(record);
}

class NetFaultTest : public testing::TestWithParam<NetFault> {
protected:
    void SetUp() override { engine::log::SetConsoleLevel(spdlog::level::off); }
};

TEST_P(NetFaultTest, TheGameTakesWhatIsSoundStoresNothingElseAndPlaysOn) {
    const NetFault& fault = GetParam();
    const Outcome& expected = OutcomeOf(fault);
    ASSERT_GE(expected.apps, 0) << "no outcome is written down for \"" << fault.name << "\"";
    engine::log::LogCapture log;
    FaultSession session(fault);
    if (!fault.refused && !fault.unresolvable) {
        ASSERT_TRUE(session.server()->running());
    }

    // The game plays on: two levels solved through the controls while the fault happens.
    ASSERT_TRUE(session.Play()) << "the walk stopped after " << session.solved << " solved";
    if (expected.slow) {
        EXPECT_TRUE(session.pendingAtLastSolve) << "the second level was solved while waiting";
        EXPECT_GE(session.framesWhilePending, 240) << "frames kept coming while requests hung";
    }
    session.Settle();
    EXPECT_FALSE(session.Pending()) << "every request ended within its time-out";

    // The configuration in use, and what is stored of it.
    const DataRemote& data = RemoteConfigManager::Config().data;
    const DataRemote sent = [] {
        auto parsed = ParseRemoteConfigData(netfaults::GoodConfig("x"));
        return parsed ? parsed->data : DataRemote{};
    }();
    switch (expected.config) {
        case Config::Defaults:
        case Config::AcceptedDefaults:
            EXPECT_EQ(JsonOf(data), JsonOf(kDefaults)) << "the defaults stay";
            break;
        case Config::Sent:
            EXPECT_EQ(data.Push_Adr_linkGame, sent.Push_Adr_linkGame);
            EXPECT_TRUE(data.Push_Adr_isOpenShow);
            EXPECT_EQ(data.Push_levelStartShow, 1);
            break;
        case Config::SentButOne:
            EXPECT_EQ(data.Rate_indexShow, 7) << "the rest of the answer is taken";
            EXPECT_TRUE(expected.badSettingKeptDefault(data))
                << "the bad setting keeps its default";
            break;
    }
    EXPECT_EQ(TzNetWork::NetManager::Instance().remoteConfigAccepted,
              expected.config != Config::Defaults)
        << "an answer is accepted exactly when it is JSON";
    engine::Store& store = *session.game().platform().store;
    EXPECT_EQ(store.GetString(RemoteConfigManager::REMOTE_CONFIG_KEY),
              ToJsonText(RemoteConfigManager::Config()))
        << "the store holds the record in use";
    for (const auto& entry : store.All())
        EXPECT_TRUE(kKeys.count(entry.key)) << "stored without cause: " << entry.key;
    EXPECT_EQ(store.GetInt("SaveLlMax"), 2) << "both solves are kept";

    // The more-games list and the icons.
    auto* promo = Vorlicket::Rv_PushMoreGames::current.Get();
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(int(promo->linkApp.size()), expected.apps);
    EXPECT_EQ(promo->linkIcon.size(), promo->linkApp.size());
    EXPECT_EQ(promo->lstNamegames.size(), promo->linkApp.size());
    EXPECT_EQ(session.HasPicture("IconMoreGames"), expected.hudIcon);
    EXPECT_EQ(session.popupShown, expected.popup);
    EXPECT_EQ(session.popupIconShown, expected.popupIcon);

    // An answer's text reaches the log only within the size an answer may have.
    for (const auto& line : log.Lines())
        EXPECT_LE(line.text.size(), kLongestLogLine) << line.text.substr(0, 80) << "...";

    // Each report is sent once, whatever becomes of it: never queued, never sent again.
    if (const auto* server = session.server()) {
        EXPECT_EQ(server->SeenAt("/"), 4) << "two reports for each of the two solves";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, NetFaultTest, testing::ValuesIn(netfaults::Faults()),
                         [](const testing::TestParamInfo<NetFault>& row) {
                             std::string name;
                             for (char c : row.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
