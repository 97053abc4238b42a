/*
 * Runs a real system device against temporary folders and checks its settings, stored id,
 * reachability override, vibration hook and clock. MakeDevice gives the tests identical settings
 * apart from the folder, so what persists between two devices must come from files there. Values
 * that depend on the machine, such as region or detected reachability, are checked only for being
 * present or unchanged.
 */
#include "engine/device/SystemDevice.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Files.h"
#include "engine/device/DeviceId.h"
#include "engine/log/Log.h"

using engine::Reachability;
using engine::SystemDevice;
using engine::log::LogCapture;

namespace {

// The seed is fixed at 1, yet device ids still differ between folders, so they can't come from the
// seeded generator.
SystemDevice MakeDevice(const std::string& folder) {
    return SystemDevice({folder, "com.example.app", "2.1", 1u, {}});
}

}  // namespace

TEST(SystemDevice, ReportsItsSettings) {
    devicetest::TempDir dir;
    SystemDevice device = MakeDevice(dir.path());
    EXPECT_EQ(device.packageId(), "com.example.app");
    EXPECT_EQ(device.versionText(), "2.1");
    // The actual region and zone depend on the machine, so only their presence is checked.
    EXPECT_FALSE(device.regionName().empty());
    EXPECT_FALSE(device.timeZoneName().empty());
}

TEST(SystemDevice, DeviceIdIsMadeOnceAndKept) {
    devicetest::TempDir dir;
    // Neither data nor the folder inside it exists yet; storing the id has to create both.
    const std::string folder = dir / "data/not-yet-made";
    const std::string id = MakeDevice(folder).deviceUniqueIdentifier();
    EXPECT_TRUE(engine::IsDeviceId(id)) << id;
    // The file holds the id followed by one newline, and reading it back must accept that newline.
    EXPECT_EQ(engine::ReadFile(folder + "/device-id").value(), id + "\n");
    EXPECT_EQ(MakeDevice(folder).deviceUniqueIdentifier(), id) << "a second device reads the file";

    devicetest::TempDir elsewhere;
    EXPECT_NE(MakeDevice(elsewhere.path()).deviceUniqueIdentifier(), id) << "ids are random";
}

TEST(SystemDevice, UnreadableDeviceIdIsMadeAgainWithAWarning) {
    // The file exists in each case but holds no valid id. The third text has the right length of
    // 32 and fails on its characters; the next two are hex but one digit short or long.
    const char* contents[] = {"",
                              "\n",
                              "not hex at all, not hex at all!!",
                              "0123456789abcdef0123456789abcde",    // 31 digits
                              "0123456789abcdef0123456789abcdef0",  // 33 digits
                              "\x01\x02\xff\xfe garbage"};
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        devicetest::TempDir dir;
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the device reads it.
        std::ofstream(dir / "device-id") << content;
        LogCapture log;
        const std::string id = MakeDevice(dir.path()).deviceUniqueIdentifier();
        EXPECT_TRUE(engine::IsDeviceId(id));
        EXPECT_TRUE(log.Contains(spdlog::level::warn, "device-id"));
        EXPECT_EQ(MakeDevice(dir.path()).deviceUniqueIdentifier(), id) << "the new id is kept";
    }
}

TEST(SystemDevice, ReachabilityOverrideWinsUntilCleared) {
    devicetest::TempDir dir;
    SystemDevice device = MakeDevice(dir.path());
    // Taken before any override, as the network state of the test machine isn't known. Clearing
    // the override must bring this value back.
    const Reachability detected = device.reachability();
    device.SetReachabilityOverride(Reachability::NotReachable);
    EXPECT_EQ(device.reachability(), Reachability::NotReachable);
    device.SetReachabilityOverride(Reachability::ViaCarrier);
    EXPECT_EQ(device.reachability(), Reachability::ViaCarrier);
    device.SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(device.reachability(), detected);
}

TEST(SystemDevice, VibrateLogsAndCallsTheHandler) {
    devicetest::TempDir dir;
    SystemDevice device = MakeDevice(dir.path());
    LogCapture log;
    device.Vibrate();  // no handler yet
    int calls = 0;
    device.SetVibrateHandler([&] { ++calls; });
    device.Vibrate();
    EXPECT_EQ(calls, 1);
    // Two lines for two calls: the one without a handler is logged as well.
    EXPECT_EQ(log.Count(spdlog::level::info), 2);
    EXPECT_TRUE(log.Contains(spdlog::level::info, "Vibrate"));
}

TEST(SystemDevice, LocalNowIsTheLocalWallClock) {
    devicetest::TempDir dir;
    SystemDevice device = MakeDevice(dir.path());
    const std::time_t before = std::time(nullptr);
    const engine::LocalDateTime now = device.localNow();
    const std::time_t after = std::time(nullptr);

    std::tm fields{};
    // tm counts years from 1900 and months from 0, so 2024 becomes 124 and January becomes 0.
    fields.tm_year = now.year - 1900;
    fields.tm_mon = now.month - 1;
    fields.tm_mday = now.day;
    fields.tm_hour = now.hour;
    fields.tm_min = now.minute;
    fields.tm_sec = now.second;
    // A negative value lets mktime work out whether daylight saving time applies.
    fields.tm_isdst = -1;
    const std::time_t back = std::mktime(&fields);  // interprets the fields as local time
    // Whole seconds are compared, so the bounds are inclusive: all three readings may fall in the
    // same second.
    EXPECT_GE(back, before);
    EXPECT_LE(back, after);
    // mktime has filled in tm_wday from the date, which also fixes that dayOfWeek counts from
    // Sunday as 0.
    EXPECT_EQ(now.dayOfWeek, fields.tm_wday);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}
