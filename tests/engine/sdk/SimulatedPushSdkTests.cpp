/*
 * Drives a push SDK through its public calls: a dependency check that completes on a thread of its
 * own, calls handed over to the main thread, and message and token events. Most tests make a
 * request, call WaitForChecks so that the check's callback has finished, then step the engine and
 * compare what ran. That order matters, since posted calls and events stay queued until a frame
 * runs them. The last test goes through Platform instead, where the status comes from a text
 * setting.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/sdk/SimulatedPushSdk.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The SDK alone, registered as a system of an engine.
struct SdkWorld {
    // Declared before the engine, so it is destroyed after it: the engine holds plain pointers to
    // the SDK, both as a service and as a system.
    SimulatedPushSdk sdk;
    Engine engine;
    explicit SdkWorld(DependencyStatus status = DependencyStatus::Available) : sdk(status) {
        engine.services.push = &sdk;
        engine.AddSystem(&sdk);
    }
    void Frame() { engine.Step(kFrame); }
};
}  // namespace

TEST(PushSdk, StatusNamesReadBackAndNothingElseIsOne) {
    const std::vector<DependencyStatus> all = {DependencyStatus::Available,
                                               DependencyStatus::UnavailableDisabled,
                                               DependencyStatus::UnavailableInvalid,
                                               DependencyStatus::UnavailableMissing,
                                               DependencyStatus::UnavailablePermission,
                                               DependencyStatus::UnavailableUpdating,
                                               DependencyStatus::UnavailableUpdaterequired,
                                               DependencyStatus::UnavailableOther};
    // The views are kept past the call that made them, so the name function must hand out text
    // that outlives it.
    std::vector<std::string_view> names;
    for (DependencyStatus s : all) {
        names.push_back(DependencyStatusName(s));
        EXPECT_EQ(DependencyStatusFromName(DependencyStatusName(s)), s) << names.back();
    }
    EXPECT_EQ(names.front(), "Available");
    EXPECT_EQ(names[3], "UnavailableMissing");
    // Near misses only: empty, wrong case, a bare prefix and a trailing space. The lookup has to
    // match the whole name exactly.
    for (const char* other : {"", "available", "Unavailable", "UnavailableMissing "})
        EXPECT_EQ(DependencyStatusFromName(other), std::nullopt) << '"' << other << '"';
}

TEST(PushSdk, TheCheckCompletesOnAnotherThreadAfterTheCallReturned) {
    SdkWorld w(DependencyStatus::UnavailablePermission);
    std::atomic<bool> returned = false;
    std::atomic<bool> completedBeforeReturn = false;
    // Plain variables written on the check's thread. They may be read only after WaitForChecks,
    // which orders the write before the read; the two flags above are atomic because they are used
    // while both threads run.
    std::optional<std::thread::id> completedOn;
    std::optional<DependencyStatus> status;
    // Held, so the check's thread cannot finish before the flag is set even on a loaded machine:
    // what this shows is that the call returns without waiting for the completion.
    w.sdk.HoldChecks(true);
    w.sdk.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        completedBeforeReturn = !returned;
        completedOn = std::this_thread::get_id();
        status = s;
    });
    returned = true;
    w.sdk.HoldChecks(false);
    w.sdk.WaitForChecks();
    ASSERT_TRUE(completedOn);
    EXPECT_NE(*completedOn, std::this_thread::get_id());
    EXPECT_FALSE(completedBeforeReturn);
    EXPECT_EQ(status, DependencyStatus::UnavailablePermission);
}

TEST(PushSdk, CallsHandedToTheMainThreadRunOnTheNextFrameInOrder) {
    SdkWorld w;
    std::vector<std::string> ran;
    std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    w.sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) {
        // The label is captured by value because the loop variable is gone by the time a frame
        // runs the call.
        for (const char* label : {"a", "b"})
            w.sdk.RunOnMainThread([&, label] {
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                // The size is 1 only inside "a", so "later" is posted once, during the first
                // frame. That frame still runs "b" and leaves "later" for the second.
                ran.push_back(label);
                // One posted from a posted call waits for the frame after.
                if (ran.size() == 1) w.sdk.RunOnMainThread([&] { ran.push_back("later"); });
            });
    });
    w.sdk.WaitForChecks();
    // Both calls are queued by now, since the callback has finished, but without a frame neither
    // has run.
    EXPECT_TRUE(ran.empty());
    w.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    w.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "later"}));
    EXPECT_TRUE(allOnMain);
}

TEST(PushSdk, HeldChecksWaitAndADestroyedSdkDropsWhatIsStillQueued) {
    // Both results live outside the block because the callback still writes to them while the SDK
    // is being destroyed.
    std::atomic<int> completions = 0;
    bool posted = false;
    {
        SimulatedPushSdk sdk;
        sdk.HoldChecks(true);
        sdk.CheckAndFixDependenciesAsync([&](DependencyStatus) {
            ++completions;
            // This runs while the destructor waits for the check, so the SDK must still accept a
            // posted call at that point.
            sdk.RunOnMainThread([&] { posted = true; });
        });
        // Gives a check that ignored the hold time to complete. A slow machine can only hide such
        // a mistake here, not fail a correct SDK.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(completions, 0) << "held";
    }  // lets the held check go, waits for it, drops its posted call
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(posted);
}

TEST(PushSdk, EventsReachTheirSubscribersOnAFrameUntilTheyUnsubscribe) {
    SdkWorld w;
    std::vector<std::string> seen;
    // Declared ahead of both subscriptions because the first handler captures second by reference
    // and reads it only when a message arrives, after it has been filled in.
    int first = 0, second = 0;
    first = w.sdk.SubscribeMessageReceived([&](PushSdk& sender, const PushMessage& m) {
        EXPECT_EQ(&sender, &w.sdk);
        seen.push_back("first:" + m.from);
        w.sdk.UnsubscribeMessageReceived(second);  // the other one gets no more, even now
    });
    second = w.sdk.SubscribeMessageReceived(
        [&](PushSdk&, const PushMessage& m) { seen.push_back("second:" + m.from); });
    const int token = w.sdk.SubscribeTokenReceived(
        [&](PushSdk&, const std::string& t) { seen.push_back("token:" + t); });
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);

    w.sdk.DeliverMessage(PushMessage{std::nullopt, "m1", std::nullopt, {}});
    w.sdk.DeliverToken("t1");
    EXPECT_TRUE(seen.empty());
    w.Frame();
    // One message and one token give two entries, in the order they were delivered. There is no
    // "second:m1", because the first handler removed that subscriber in the middle of the same
    // delivery.
    EXPECT_EQ(seen, (std::vector<std::string>{"first:m1", "token:t1"}));

    w.sdk.UnsubscribeMessageReceived(first);
    w.sdk.UnsubscribeTokenReceived(token);
    w.sdk.UnsubscribeTokenReceived(0);  // ignored
    w.sdk.DeliverMessage(PushMessage{});
    w.sdk.DeliverToken("t2");
    w.Frame();
    // Still the two entries from before: neither the empty message nor "t2" found a subscriber.
    EXPECT_EQ(seen.size(), 2u);
    // The second message subscriber was already removed by the first one's handler, so nothing is
    // left to unsubscribe.
    EXPECT_EQ(w.sdk.messageSubscribers() + w.sdk.tokenSubscribers(), 0);
}

TEST(PushSdk, RegisteringAtStartUpDeliversTheDevicesTokenOnce) {
    SdkWorld w;
    std::vector<std::string> tokens;
    w.sdk.SubscribeTokenReceived([&](PushSdk&, const std::string& t) { tokens.push_back(t); });
    // Enabled twice and followed by two frames, to show that neither a repeated call nor a later
    // frame delivers the token again.
    w.sdk.SetTokenRegistrationOnInitEnabled(true);
    w.sdk.SetTokenRegistrationOnInitEnabled(true);
    w.Frame();
    w.Frame();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0], w.sdk.token());
    EXPECT_GE(tokens[0].size(), 32u);
    EXPECT_NE(SimulatedPushSdk().token(), w.sdk.token()) << "every run has its own";
}

TEST(PushSdk, ThePlatformsSdkCompletesWithTheStatusItIsToldAndWarnsOfAnUnknownName) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("push-sdk-test-" + std::to_string(::getpid()));
    struct Case {
        const char* setting;
        DependencyStatus expected;
        bool warns;
    };
    // "Missing" lacks the "Unavailable" prefix, so it is no status name: the platform falls back
    // to Available and logs a warning quoting the setting.
    for (const Case& c : {Case{"Available", DependencyStatus::Available, false},
                          Case{"UnavailableDisabled", DependencyStatus::UnavailableDisabled, false},
                          Case{"Missing", DependencyStatus::Available, true}}) {
        SCOPED_TRACE(c.setting);
        // Starts before the platform is created, so a warning given during creation is caught, and
        // is renewed for each case so that one case's warning cannot count for the next.
        log::LogCapture logs;
        PlatformOptions options;
        options.dataDir = dir.string();
        options.pushDependencyStatus = c.setting;
        auto platform = Platform::Create(options);
        ASSERT_TRUE(platform->push);
        // Declared after the platform, so it goes first and its service pointer into the platform
        // does not outlive the SDK.
        Engine e;
        platform->Install(e);
        EXPECT_EQ(e.services.push, platform->push.get());
        std::optional<DependencyStatus> status;
        e.push().CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
        platform->push->WaitForChecks();
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(logs.Contains(spdlog::level::warn, std::string("'") + c.setting + "'"), c.warns);
    }
    std::filesystem::remove_all(dir);
}
