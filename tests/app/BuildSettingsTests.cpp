// Build settings: each key read by its kind, values of the wrong kind refused without showing
// them, unknown keys warned about, a user's file laid over the shipped one, and what the network
// layer is told.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/AppInfo.h"
#include "app/BuildSettings.h"
#include "app/ContentDir.h"
#include "engine/log/Log.h"
#include "tests/support/TempDir.h"

using app::BuildSettings;
using engine::log::LogCapture;
using nlohmann::json;

namespace {

// Tests search the log for this key to prove that an access key is never written there.
constexpr const char* kKey = "0f8fad5b-d9cb-469f-a165-70867728950e";
// Searching the log for "apikey" finds this address even if only its query part were logged.
constexpr const char* kLogUrl =
    "https://logs.example.com:8443/?apikey=Zq37Vg48Ih69Bo89De70Nm11Xo42Fx13";

// The temporary stream closes at the end of the statement, so the text is on disk before a test
// reads the file. An existing file is overwritten.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// True when any logged line, at any level, contains the text.
bool AnyLineHas(const LogCapture& log, const std::string& text) {
    for (const auto& line : log.Lines()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(BuildSettings, ReadsEveryKeyOfItsKind) {
    // Capturing starts before Apply, so the checks for warnings and leaked values below cover the
    // whole read.
    LogCapture log;
    BuildSettings s;
    // In nested braces, a list made only of pairs that start with a string becomes a JSON object:
    // {{"code", 606}} is an object with one member, not an array.
    s.Apply(json{{"packageId", "com.example.other"},
                 {"versionText", "2.3.4"},
                 {"apiServer", "http://127.0.0.1:8080"},
                 {"accessKey", kKey},
                 {"loggingEndpoints", {{"com.example.other", kLogUrl}, {"com.example.x", ""}}},
                 {"environment", "DEV"},
                 {"pushSimulation", {{"dependencyStatus", "ServiceDisabled"}}},
                 {"adSimulation",
                  {{"interstitial",
                    {{"fills", false}, {"noFill", {{"code", 204}, {"description", "No fill"}}}}},
                   {"rewardedVideo",
                    {{"showFails", true},
                     {"showFailure", {{"code", -3}, {"description", "Video broke"}}}}},
                   {"banner", {{"fills", false}, {"noFill", {{"code", 606}}}}},
                   {"loadSeconds", 0},
                   {"videoSeconds", 1.25},
                   {"closeButtonSeconds", 3}}}},
            "build.json");

    EXPECT_EQ(s.packageId, "com.example.other");
    EXPECT_EQ(s.versionText, "2.3.4");
    EXPECT_EQ(s.apiServer, "http://127.0.0.1:8080");
    EXPECT_EQ(s.accessKey, kKey);
    // An endpoint with an empty address is a valid string and stays in the map.
    EXPECT_EQ(s.loggingEndpoints, (std::map<std::string, std::string>{
                                      {"com.example.other", kLogUrl}, {"com.example.x", ""}}));
    EXPECT_EQ(s.environment, Evironment::DEV);
    EXPECT_EQ(s.pushSimulation.dependencyStatus, "ServiceDisabled");
    // Starts from the defaults and changes just the members named in the JSON, so the comparison
    // also catches a member that was altered without being named.
    engine::AdSimulation ads;
    ads.interstitial.fills = false;
    ads.interstitial.noFill = {204, "No fill"};
    ads.rewardedVideo.showFails = true;
    ads.rewardedVideo.showFailure = {-3, "Video broke"};
    ads.banner.fills = false;
    ads.banner.noFill.code = 606;  // the description left out keeps the default one
    ads.loadSeconds = 0;
    ads.videoSeconds = 1.25;
    ads.closeButtonSeconds = 3;
    EXPECT_EQ(s.adSimulation, ads);
    // No warning also means that the edge values are accepted: 0 for loadSeconds and a negative
    // error code, -3.
    EXPECT_EQ(log.Count(spdlog::level::warn), 0);
    EXPECT_FALSE(AnyLineHas(log, kKey));
    EXPECT_FALSE(AnyLineHas(log, "apikey"));

    // The second Apply goes onto the same settings, to show what happens to simulation members set
    // by the first one. An object that is given starts again from its defaults: videoSeconds does
    // not stay 1.25, and the banner fills again.
    s.Apply(json{{"environment", "RELEASED"},
                 {"pushSimulation", json::object()},
                 {"adSimulation", {{"rewardedVideo", {{"fills", false}}}}}},
            "user.json");
    EXPECT_EQ(s.environment, Evironment::RELEASED);
    EXPECT_EQ(s.pushSimulation.dependencyStatus, "Available")
        << "a push simulation without a status is the default one";
    engine::AdSimulation onlyNoVideos;
    onlyNoVideos.rewardedVideo.fills = false;
    EXPECT_EQ(s.adSimulation, onlyNoVideos) << "members left out take their defaults";
}

TEST(BuildSettings, AValueOfTheWrongKindIsRefusedNamingTheKeyNeverTheValue) {
    // Each row is applied on its own to fresh settings. The endpoint row with a 7 shows that one
    // bad member refuses the whole object, including its valid address. "dev" shows that
    // environment names are matched by case. The code 4294967301 is 2^32 + 5, so cutting it to 32
    // bits would turn it into a plausible 5 instead of a refusal.
    struct Case {
        const char* key;
        json value;
        // Written as it would appear in a log line, which can differ from the source: 1e300 is
        // searched for as "1e+300".
        const char* secret;  // a text inside the value that must not reach the log
    } cases[] = {
        {"accessKey", 48151623, "48151623"},
        {"accessKey", json::array({kKey}), kKey},
        {"apiServer", {{"url", "http://hidden.example.com"}}, "hidden.example.com"},
        {"packageId", true, "true"},
        {"versionText", 1.5, "1.5"},
        {"loggingEndpoints", kLogUrl, "apikey"},
        {"loggingEndpoints", {{"com.studio.missingline", kLogUrl}, {"com.example.x", 7}}, "apikey"},
        {"environment", "PRODUCTION", "PRODUCTION"},
        {"environment", "dev", "dev"},
        {"environment", 1, "1"},
        {"pushSimulation", "ServiceMissing", "ServiceMissing"},
        {"pushSimulation", {{"dependencyStatus", 404}}, "404"},
        {"adSimulation", "fills-nothing", "fills-nothing"},
        {"adSimulation", {{"loadSeconds", -1.5}}, "-1.5"},
        {"adSimulation", {{"videoSeconds", "5s"}}, "5s"},
        {"adSimulation", {{"rewardedVideo", {{"fills", "nope-never"}}}}, "nope-never"},
        {"adSimulation", {{"interstitial", {{"noFill", {{"code", "509x"}}}}}}, "509x"},
        {"adSimulation", {{"banner", {{"noFill", {{"code", 10000000000}}}}}}, "10000000000"},
        {"adSimulation", {{"interstitial", {{"showFailure", {{"description", 42}}}}}}, "42"},
        // Seconds past any ad step: they would hold the simulated ad back for good.
        {"adSimulation", {{"loadSeconds", 1e300}}, "1e+300"},
        {"adSimulation", {{"closeButtonSeconds", 3600.5}}, "3600.5"},
        {"adSimulation", {{"interstitial", {{"noFill", {{"code", 4294967301}}}}}}, "4294967301"},
    };
    for (const auto& c : cases) {
        // Names the row in any failure message, since all rows share the same checks.
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // A new capture for each row, so the line count below covers this row alone.
        LogCapture log;
        BuildSettings s;
        s.Apply(json{{c.key, c.value}}, "user.json");
        // Comparing the whole settings object also shows that nothing from a partly valid object
        // was kept.
        EXPECT_EQ(s, BuildSettings{}) << "the refused key keeps its default";
        // The quoted name is the top-level key even when the fault lies deeper: a bad
        // banner.noFill.code is reported under 'adSimulation'.
        EXPECT_TRUE(
            log.Contains(spdlog::level::warn, "'" + std::string(c.key) + "' in 'user.json'"));
        // Counts lines of every level, so a refusal may not add a second message beside its
        // warning.
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_FALSE(AnyLineHas(log, c.secret));
    }
}

// A null counts as a value of the wrong kind; it does not clear the earlier key.
TEST(BuildSettings, ARefusedValueLeavesTheEarlierValueAndTheOtherKeysAreStillRead) {
    BuildSettings s;
    s.Apply(json{{"accessKey", kKey}, {"environment", "DEV"}}, "build.json");
    // Created after the first Apply, so the two warnings counted below belong to the second: one
    // for the null accessKey and one for "STAGING". The valid apiServer adds none.
    LogCapture log;
    s.Apply(json{{"accessKey", nullptr}, {"environment", "STAGING"}, {"apiServer", "http://h:1"}},
            "user.json");
    EXPECT_EQ(s.accessKey, kKey);
    EXPECT_EQ(s.environment, Evironment::DEV);
    EXPECT_EQ(s.apiServer, "http://h:1");
    EXPECT_EQ(log.Count(spdlog::level::warn), 2);
}

TEST(BuildSettings, UnknownKeysAreWarnedAboutByNameAndIgnored) {
    LogCapture log;
    BuildSettings s;
    // A misspelt key is likely to hold a secret: its value stays out of the log too.
    s.Apply(json{{"accesKey", kKey},
                 {"pushSimulation", {{"dependencyStatus", "Available"}, {"delay", "slow-ish"}}},
                 {"adSimulation",
                  {{"speed", "slow-ish"},
                   {"banner", {{"showFails", true}}},
                   {"interstitial", {{"noFill", {{"reason", "slow-ish"}}}}}}}},
            "user.json");
    // The one known member here, dependencyStatus, is given its default value, so the settings
    // must still equal the defaults.
    EXPECT_EQ(s, BuildSettings{});
    EXPECT_TRUE(log.Contains(spdlog::level::warn, "unknown key 'accesKey' in 'user.json'"));
    EXPECT_TRUE(
        log.Contains(spdlog::level::warn, "unknown key 'pushSimulation.delay' in 'user.json'"));
    // Nested members are reported by their full dotted path. The name showFails is known for
    // rewardedVideo but not for banner, so names are checked for each ad format separately.
    for (const char* member : {"adSimulation.speed", "adSimulation.banner.showFails",
                               "adSimulation.interstitial.noFill.reason"})
        EXPECT_TRUE(log.Contains(spdlog::level::warn,
                                 "unknown key '" + std::string(member) + "' in 'user.json'"))
            << member;
    EXPECT_FALSE(AnyLineHas(log, kKey));
    // The unknown delay, speed and reason members all hold this text, so one search covers the
    // three.
    EXPECT_FALSE(AnyLineHas(log, "slow-ish"));
}

TEST(BuildSettings, AUserFileIsLaidOverTheShippedOneKeyByKey) {
    testsupport::TempDir dir;
    // Load is given only the folder and finds the shipped settings there under the name
    // build.json.
    Write(dir / "build.json", R"({"packageId": "com.example.shipped", "accessKey": "shipped-key",
        "loggingEndpoints": {"com.example.shipped": "https://a:8443/?apikey=A1",
                             "com.example.y": "https://b:8443/?apikey=B2"},
        "pushSimulation": {"dependencyStatus": "ServiceUpdating"}})");
    // Covers three cases: a plain value replaced, an object replaced by a smaller or empty one,
    // and a key that the shipped file lacks.
    Write(dir / "user.json", R"({"accessKey": "user-key",
        "loggingEndpoints": {"com.example.shipped": "http://127.0.0.1:9/"},
        "pushSimulation": {}, "environment": "DEV"})");

    BuildSettings s = BuildSettings::Load(dir.path());
    EXPECT_EQ(s.packageId, "com.example.shipped");
    // Checked before the overlay, so that "Available" further down is known to come from the
    // user's empty object and not from a shipped value that was never read.
    EXPECT_EQ(s.pushSimulation.dependencyStatus, "ServiceUpdating");
    ASSERT_TRUE(s.Overlay(dir / "user.json").ok());

    EXPECT_EQ(s.packageId, "com.example.shipped") << "a key the user's file lacks keeps its value";
    EXPECT_EQ(s.versionText, app::GameInfo().versionText) << "neither file names it";
    EXPECT_EQ(s.accessKey, "user-key");
    // The shipped com.example.y entry is gone because the user's object does not list it. A user's
    // file that changes one endpoint has to repeat the others it wants to keep.
    EXPECT_EQ(s.loggingEndpoints,
              (std::map<std::string, std::string>{{"com.example.shipped", "http://127.0.0.1:9/"}}))
        << "an object is replaced whole, not merged";
    EXPECT_EQ(s.pushSimulation.dependencyStatus, "Available");
    EXPECT_EQ(s.environment, Evironment::DEV);
}

TEST(BuildSettings, AFileThatCannotBeReadChangesNothing) {
    testsupport::TempDir dir;
    // Valid JSON, but an array where an object is needed, so it fails differently from the next
    // file, which breaks off after a colon.
    Write(dir / "list.json", "[1, 2]");
    Write(dir / "broken.json", R"({"accessKey": )");
    BuildSettings s;
    // Set beforehand so that a failed overlay which reset the settings would show.
    s.accessKey = kKey;

    auto missing = s.Overlay(dir / "none.json");
    // ASSERT ends the test here on an unexpected success, so error() is asked only of a failed
    // result.
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("cannot read"), std::string::npos) << missing.error();
    auto list = s.Overlay(dir / "list.json");
    ASSERT_FALSE(list.ok());
    EXPECT_NE(list.error().find("must hold one JSON object"), std::string::npos) << list.error();
    auto broken = s.Overlay(dir / "broken.json");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("not valid JSON"), std::string::npos) << broken.error();
    // Checked once after all three failures, since they were applied to the same settings.
    EXPECT_EQ(s.accessKey, kKey);

    LogCapture log;
    // Load returns settings rather than a result, so a missing folder shows only as the error line
    // in the log and as default values.
    EXPECT_EQ(BuildSettings::Load(dir / "no-such-folder"), BuildSettings{});
    EXPECT_TRUE(log.Contains(spdlog::level::err, "using the built-in defaults"));
}

TEST(BuildSettings, TheNetworkLayerIsToldEveryServerSetting) {
    BuildSettings s;
    s.apiServer = "http://127.0.0.1:8080";
    s.accessKey = kKey;
    s.loggingEndpoints = {{"com.example.a", kLogUrl}};
    // DEV differs from the RELEASED that the shipped settings give, so a copy that left out the
    // environment would be noticed.
    s.environment = Evironment::DEV;
    TzNetWork::ServerSettings server = app::ServerSettingsOf(s);
    EXPECT_EQ(server.apiServer, "http://127.0.0.1:8080");
    EXPECT_EQ(server.accessKey, kKey);
    // Compared with the settings' own map: the endpoints are passed on for every package, not just
    // for this game's.
    EXPECT_EQ(server.loggingEndpoints, s.loggingEndpoints);
    EXPECT_EQ(server.environment, Evironment::DEV);
}

TEST(BuildSettings, TheShippedSettingsReachNoServer) {
    LogCapture log;
    // Reads the game's real content folder, so editing the shipped settings can make this test
    // fail.
    BuildSettings s = BuildSettings::Load(app::FindContentDir());
    EXPECT_EQ(log.Count(spdlog::level::warn), 0) << "every shipped key is known and of its kind";
    // Load logs an error when it falls back to the defaults, so this also proves that the shipped
    // file was found and read.
    EXPECT_EQ(log.Count(spdlog::level::err), 0);

    TzNetWork::ServerSettings server = app::ServerSettingsOf(s);
    EXPECT_EQ(server.apiServer, "");
    EXPECT_EQ(server.accessKey, "");
    // Only the game's own package id is looked up; entries for other packages would not fail this
    // check.
    EXPECT_EQ(server.loggingEndpoints.count(s.packageId), 0u) << "no logging endpoint for us";
    EXPECT_EQ(server.environment, Evironment::RELEASED);
    // The package id and version in use must match the ones built into GameInfo, so a shipped file
    // that names them has to be changed together with it.
    EXPECT_EQ(s.packageId, app::GameInfo().packageId);
    EXPECT_EQ(s.versionText, app::GameInfo().versionText);
    EXPECT_EQ(s.pushSimulation.dependencyStatus, "Available");
    // Compares every simulation member, so a test setting left in the shipped file, such as a
    // format that never fills, is caught here.
    EXPECT_EQ(s.adSimulation, engine::AdSimulation{}) << "every format fills, default seconds";
}
