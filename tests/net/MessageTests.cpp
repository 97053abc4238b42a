// The messages: their wire form against golden texts, the clock stamp, the digest, the event and
// type names, and the names of the telemetry enumerations.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Files.h"
#include "net/CSNotifyUser.h"
#include "net/DictionaryUtils.h"
#include "net/LocalClock.h"
#include "net/LogMessages.h"
#include "net/TelemetryTypes.h"

using namespace TzNetWork;

namespace {

// Fixes the message clock for a test and puts the system's clock back after it.
class FixedClock {
public:
    // The lambda holds its own copy of the time, so the clock can be read for as long as it is
    // installed.
    explicit FixedClock(engine::LocalDateTime now) {
        SetLocalClock([now] { return now; });
    }
    // Runs on every way out of the scope, an ASSERT's early return included, so a fixed time can't
    // leak into the next test.
    ~FixedClock() { SetLocalClock({}); }
};

// 2024-03-05 14:07:09.250 on the wall clock: 1709647629250 ms on the zone-less epoch.
const engine::LocalDateTime kMarch5{2024, 3, 5, 14, 7, 9, 250, 2};

// The text comes back exactly as the file holds it, with nothing trimmed, so a stray newline in a
// golden file fails the comparison. A file that can't be read is reported here and then gives an
// empty text, and the caller's loop goes on to its other cases.
std::string Golden(const std::string& name) {
    auto text = engine::ReadFile(std::string(ML_TEST_DATA_DIR) + "/net/wire/" + name);
    EXPECT_TRUE(text.ok()) << text.error();
    return text ? *text : std::string();
}

const Identity kDevice{"VN", "1.0.3", "android"};

}  // namespace

TEST(MessageWireForm, MatchesTheGoldenTextByteForByte) {
    // Must be in place before any message is made: the messages take their clientTime from this
    // clock, and the golden texts hold one fixed stamp.
    FixedClock clock(kMarch5);
    struct Case {
        const char* golden;
        // A factory, not a finished message, so that each one is built in the loop below. The base
        // pointer lets one table hold every message type.
        std::function<std::unique_ptr<CSMessage>()> make;
    };
    // Two rows sit at numeric limits. 2147483647 is the largest 32-bit signed integer.
    // 9007199254740993 is 2^53 + 1, which a double can't hold: it would come out as
    // 9007199254740992.
    const Case cases[] = {
        {"CSLevelLog.json",
         [] {
             return std::make_unique<CSLevelLog>(12, "hell", 37, "repass", "storymode", kDevice);
         }},
        // Built with nothing: every text holds no value and travels as "".
        {"CSLevelLog-empty.json", [] { return std::make_unique<CSLevelLog>(); }},
        {"CSResourceLog.json",
         [] {
             return std::make_unique<CSResourceLog>("sink", "hint", "", "coin", -5, 3, kDevice);
         }},
        // A caller that passes no placement gets the member with "".
        {"CSAdLog.json",
         [] {
             return std::make_unique<CSAdLog>("", "Interstitial", "", "", "", std::nullopt,
                                              2147483647, kDevice);
         }},
        // Past 2^53: a 64-bit integer, never a floating number.
        {"CSLoadGameLog.json", [] { return std::make_unique<CSLoadGameLog>(9007199254740993, 1); }},
        {"CSUpdateAdLog.json", [] { return std::make_unique<CSUpdateAdLog>("s-1", std::nullopt); }},
        // Non-ASCII text as UTF-8, quotes and backslashes escaped.
        {"CSNotifyUser.json",
         [] {
             // The first text is the digits of kMarch5's stamp, 1709647629250, followed by the
             // second text, 3f2a.
             return std::make_unique<CSNotifyUser>("17096476292503f2a", "3f2a",
                                                   "M\xC3\xA8o \"con\" \\ \xF0\x9F\x90\x9F",
                                                   "1.0.3", "android", "VN", "Asia/Ho_Chi_Minh");
         }},
    };
    for (const Case& c : cases) EXPECT_EQ(c.make()->WireForm(), Golden(c.golden)) << c.golden;
}

TEST(MessageWireForm, InvalidUtf8StillGivesValidUtf8) {
    // The literal is split because a hex escape takes every hex digit after it: written in one
    // piece, the b would be read as part of the escape.
    CSUpdateAdLog message(
        "a\xFF"
        "b",
        "ok");
    // No clock is fixed in this test, so the stamp is overwritten by hand. The wire form writes
    // the field as it stands and doesn't read the clock again.
    message.clientTime = 1;
    // The byte FF can't occur in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, and the
    // letters on both sides of it survive.
    EXPECT_EQ(message.WireForm(),
              "{\"clientTime\":1,\"sessionId\":\"a\xEF\xBF\xBD"
              "b\",\"status\":\"ok\"}");
}

TEST(MessageClock, CountsLocalWallTimeFromTheZonelessEpoch) {
    struct Case {
        engine::LocalDateTime local;
        std::int64_t expected;
    };
    // The rows cover both sides of the epoch, a leap day and the end of 32-bit seconds. One second
    // before 1970 gives -1000, and 2038-01-19 03:14:08.001 gives 2147483648 s and 1 ms, one second
    // more than a signed 32-bit count can hold.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 1, 500}, 1500},
        {{1970, 1, 1, 0, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59, 0}, -1000},
        {{2000, 2, 29, 23, 59, 59, 999}, 951868799999},
        {{2024, 3, 5, 14, 7, 9, 250}, 1709647629250},
        {{2038, 1, 19, 3, 14, 8, 1}, 2147483648001},
    };
    for (const Case& c : cases) {
        FixedClock clock(c.local);
        EXPECT_EQ(CSLevelLog().clientTime, c.expected) << c.expected;
        EXPECT_EQ(MillisecondsSinceEpoch(c.local), c.expected);
    }
}

TEST(MessageClock, OnAUtcPlus7DeviceIsSevenHoursAheadOfUtcEpochTime) {
    const char* saved = getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned. The
    // optional keeps an unset TZ apart from an empty one.
    const std::optional<std::string> previous =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("TZ", "<+07>-7", 1);  // POSIX writes the offset west of UTC
    // Makes the C library read TZ again; without it a conversion may go on using the old zone.
    tzset();
    SetLocalClock({});  // the system's local clock
    using namespace std::chrono;
    const auto utcMillis = [] {
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    // The clock runs on during the test, so the stamp is taken between two UTC readings and
    // checked against a range, not one value.
    const std::int64_t before = utcMillis();
    const std::int64_t stamp = CSLevelLog().clientTime;
    const std::int64_t after = utcMillis();
    // An unset TZ has to be unset again: an empty one would select UTC instead of the system's
    // default zone.
    if (previous)
        setenv("TZ", previous->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    // 25,200,000 ms. With UTC readings of 1000 and 1002, the stamp has to lie from 25,201,000 to
    // 25,201,002.
    const std::int64_t sevenHours = 7 * 3600 * 1000;
    EXPECT_GE(stamp, before + sevenHours);
    EXPECT_LE(stamp, after + sevenHours);
}

TEST(MessageDigest, IsTheStandardMd5OfTheUtf8BytesInLowerCaseHex) {
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"M\xC3\xA8o con \xC4\x83n c\xC3\xA1 \xF0\x9F\x90\x9F", "dce28c7579f0578f5eca36edc63705e7"},
    };
    for (const Case& c : cases) {
        // Both entry points are held to the same digest, so they can't drift apart.
        EXPECT_EQ(CSMessage::GenMD5Hash(c.input), c.digest) << c.input;
        EXPECT_EQ(DictionaryUtils::MD5Hash(c.input), c.digest) << c.input;
    }
}

TEST(MessageNames, EventAndTypeNames) {
    const CSLevelLog level;
    const CSResourceLog resource("source", "", "", "", 0, 0, kDevice);
    const CSAdLog ad("", "", "", "", "", "", 0, kDevice);
    const CSLoadGameLog load(0, 0);
    const CSUpdateAdLog update("", "");
    struct Case {
        // A reference, so the messages above are named locals that outlive the table.
        const CSMessage& message;
        const char* event;
        const char* type;
    };
    const Case cases[] = {
        {level, "cs_level_log", "TzNetWork.CSLevelLog"},
        {resource, "cs_resource_log", "TzNetWork.CSResourceLog"},
        {ad, "cs_ad_log", "TzNetWork.CSAdLog"},
        {load, "cs_load_game_log", "TzNetWork.CSLoadGameLog"},
        {update, "cs_update_ad_log", "TzNetWork.CSUpdateAdLog"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message.GetEvent(), c.event);
        EXPECT_EQ(c.message.TypeName(), c.type);
    }

    // Kept out of the table because it differs twice: asking for its event throws, and its type
    // name has no namespace in front.
    const CSNotifyUser notify("", "", "", "", "", "", "");
    EXPECT_THROW((void)notify.GetEvent(), std::logic_error);
    EXPECT_EQ(notify.TypeName(), "CSNotifyUser");
}

TEST(TelemetryTypes, DeclaredNames) {
    EXPECT_EQ(ToString(LevelDifficulty::Easy), "Easy");
    EXPECT_EQ(ToString(LevelDifficulty::Normal), "Normal");
    EXPECT_EQ(ToString(LevelDifficulty::Hard), "Hard");
    EXPECT_EQ(ToString(LevelDifficulty::Hell), "Hell");
    EXPECT_EQ(ToString(LevelDifficulty::God), "God");
    EXPECT_EQ(ToString(PassLevelStatus::Fail), "Fail");
    EXPECT_EQ(ToString(PassLevelStatus::Pass), "Pass");
    EXPECT_EQ(ToString(PassLevelStatus::FailAfterPassed), "FailAfterPassed");
    EXPECT_EQ(ToString(PassLevelStatus::Repass), "Repass");
    EXPECT_EQ(ToString(AdsType::RewardedVideo), "RewardedVideo");
    EXPECT_EQ(ToString(AdsType::Interstitial), "Interstitial");
    // These two names are lower case, unlike the others, and the text keeps that spelling.
    EXPECT_EQ(ToString(FlowType::source), "source");
    EXPECT_EQ(ToString(FlowType::sink), "sink");
    EXPECT_EQ(ToString(AdsStatus::Open), "Open");
    EXPECT_EQ(ToString(AdsStatus::Fail), "Fail");
    EXPECT_EQ(ToString(AdsStatus::Success), "Success");
    // A value the enumeration does not name gives its number.
    EXPECT_EQ(ToString(static_cast<PassLevelStatus>(7)), "7");
    // A negative value keeps its sign and isn't turned into a large unsigned number.
    EXPECT_EQ(ToString(static_cast<AdsType>(-1)), "-1");
}
