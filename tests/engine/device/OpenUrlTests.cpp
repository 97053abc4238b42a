/*
 * Checks which addresses a system device agrees to open and what command line it starts for them.
 * Most tests swap in a launcher callback, so a URL goes through OpenUrl and comes out as a
 * recorded argument list or a count. The last two leave the callback empty and run the real
 * launcher, steering it through PATH, which they restore before checking the result. Captured log
 * lines are part of the expected behaviour.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "TempDir.h"
#include "engine/core/Files.h"
#include "engine/device/SystemDevice.h"
#include "engine/log/Log.h"

using engine::SystemDevice;
using engine::log::LogCapture;
using Argv = std::vector<std::string>;

namespace {

// A system device whose launcher records each command line instead of running it.
struct RecordingDevice {
    // Members are built in this order, and the device needs the folder's path. Its callback also
    // holds this object's address, so a RecordingDevice must stay where it was made.
    devicetest::TempDir dir;
    std::vector<Argv> launched;
    SystemDevice device{{dir.path(), "com.example.app", "1.0", 1u, [this](const Argv& argv) {
                             launched.push_back(argv);
                             return true;
                         }}};
};

}  // namespace

TEST(OpenUrl, RefusesEverythingButWebAndStoreAddresses) {
    RecordingDevice d;
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(document.cookie)",
        "sh -c x",
        "https://example.com/\nrm -rf ~",
        "https://example.com/ page",
        "https://example.com/\t",
        "",
        "http:",
        "https://",
        "https:///etc/passwd",
        "http:example.com",
        "ftp://example.com/file",
        "fb://group/12345",
        "market://",
        "market://launch?id=com.example",
        "-https://example.com",
        "xdg-open",
    };
    for (const char* url : refused) {
        // A fresh capture for each address makes the count of one warning apply to that address
        // alone.
        LogCapture log;
        EXPECT_FALSE(d.device.OpenUrl(url)) << url;
        EXPECT_EQ(log.Count(spdlog::level::warn), 1) << url;
    }
    EXPECT_TRUE(d.launched.empty());
}

TEST(OpenUrl, OpensWebAddressesAsGivenAndStoreAddressesAsTheirWebPage) {
    RecordingDevice d;
    struct Case {
        const char* url;
        const char* opened;
    };
    // Web addresses keep their case and their shell characters. Store links change only in front:
    // details and dev go below /store/apps/, while search goes directly below /store/.
    const Case cases[] = {
        {"https://example.com/more?x=1&y=$(id)", "https://example.com/more?x=1&y=$(id)"},
        {"http://example.com", "http://example.com"},
        {"HTTPS://Example.com/A", "HTTPS://Example.com/A"},
        {"market://details?id=com.example.game",
         "https://play.google.com/store/apps/details?id=com.example.game"},
        {"market://dev?id=123456", "https://play.google.com/store/apps/dev?id=123456"},
        {"market://search?q=pub:Maker", "https://play.google.com/store/search?q=pub:Maker"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        d.launched.clear();
        EXPECT_TRUE(d.device.OpenUrl(c.url)) << c.url;
        // The whole list is compared, so a second launch or an extra argument would fail too.
        EXPECT_EQ(d.launched, (std::vector<Argv>{{"xdg-open", c.opened}})) << c.url;
        EXPECT_TRUE(log.Contains(spdlog::level::info, c.opened)) << "the opened address is logged";
    }
}

TEST(OpenUrl, AHeadlessDeviceLogsTheAddressAndStartsNothing) {
    devicetest::TempDir dir;
    int launched = 0;
    // The final true makes the device headless. The launcher is still supplied, so that the count
    // can prove it was not used.
    SystemDevice device({dir.path(), "p", "1", 1u,
                         [&](const Argv&) {
                             ++launched;
                             return true;
                         },
                         true});
    LogCapture log;
    EXPECT_TRUE(device.OpenUrl("market://details?id=com.example.game"));
    EXPECT_TRUE(log.Contains(
        spdlog::level::info,
        "Device: opening https://play.google.com/store/apps/details?id=com.example.game"));
    // Being headless does not skip the address check: a refused address still returns false.
    EXPECT_FALSE(device.OpenUrl("file:///etc/passwd")) << "refused as ever";
    EXPECT_EQ(launched, 0);
}

TEST(OpenUrl, ALauncherThatFailsMakesOpenUrlFail) {
    devicetest::TempDir dir;
    SystemDevice device({dir.path(), "p", "1", 1u, [](const Argv&) { return false; }});
    EXPECT_FALSE(device.OpenUrl("https://example.com"));
}

// The real launcher, with a stand-in xdg-open on PATH that writes its arguments to a file.
TEST(OpenUrl, RealLauncherPassesTheAddressAsOneArgumentAndLeavesNoChild) {
    devicetest::TempDir dir;
    const std::string script = dir / "xdg-open";
    const std::string out = dir / "args";
    {
        std::ofstream s(script);
        // printf repeats its format for each argument, giving the count and then the arguments,
        // each ended by a bar. Writing to a .tmp file and renaming it means the polling loop below
        // can't read a half-written result.
        s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << out << ".tmp\"\nmv \"" << out
          << ".tmp\" \"" << out << "\"\n";
    }
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer from getenv. A missing PATH becomes empty
    // text, since a string can't be built from null.
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (dir.path() + ":" + savedPath).c_str(), 1);

    SystemDevice device({dir.path(), "p", "1", 1u, {}});
    const std::string url = "https://example.com/?q=$(touch%20pwned)&a=`id`;b";
    const bool opened = device.OpenUrl(url);
    // Restored before the assertion, which would leave the test early on failure.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(opened);

    // OpenUrl did not wait for the program; give it a moment to run.
    std::string args;
    // Tries up to 500 times, 10 ms apart, so about five seconds. Reading fails until the rename
    // has happened, which simply means another round.
    for (int i = 0; i < 500 && args.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (engine::Result<std::string> written = engine::ReadFile(out))
            args = written->substr(0, written->find('\n'));
    }
    EXPECT_EQ(args, "1|" + url + "|") << "one argument, untouched by any shell";
    int status = 0;
    // With no children at all waitpid gives -1 and ECHILD; a child still running would give 0, and
    // a finished one its process id.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child is left to reap";
    EXPECT_EQ(errno, ECHILD);
}

TEST(OpenUrl, MissingOpenerIsReportedNotRun) {
    devicetest::TempDir dir;
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", dir.path().c_str(), 1);  // an empty folder: no xdg-open anywhere
    LogCapture log;
    SystemDevice device({dir.path(), "p", "1", 1u, {}});
    const bool opened = device.OpenUrl("https://example.com");
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.Contains(spdlog::level::warn, "xdg-open"));
}
