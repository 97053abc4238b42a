/*
 * Drives the push messaging component against a simulated push SDK, one engine frame at a time.
 * The component's dependency check runs on a thread of its own and its result takes effect only
 * when a later frame picks it up, so the tests alternate stepping frames with waiting for the
 * check. Delivered messages and tokens likewise reach the component on the next frame. Outcomes
 * are read from the SDK's switches and subscriber counts and from captured log lines, which makes
 * it matter where in a test the capture is opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/sdk/SimulatedPushSdk.h"
#include "net/PushMessaging.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A test game: the test platform (its push SDK reports Available unless told otherwise) installed
// in an engine. The platform outlives the engine, as in a real game.
struct PushWorld {
    // Declared before `engine` because members are destroyed in reverse order; swapping the two
    // would end the platform first.
    std::unique_ptr<Platform> platform = Platform::CreateForTests();
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();

    PushWorld() { platform->Install(*engine); }
    // Belongs to the platform, so its switches and counts survive a test that replaces the engine.
    SimulatedPushSdk& sdk() const { return *platform->push; }

    // A PushMessaging on an object of its own, woken.
    PushMessaging* AddPush(const std::string& name = "PushMessaging") {
        // The batch ends as the function returns, after the component is added, so callers get it
        // already woken.
        Engine::WakeBatch batch(*engine);
        return engine->CreateObject(name)->AddComponent<PushMessaging>();
    }
    void Frame() const { engine->Step(kFrame); }
    // The first frame starts the check, its thread completes, and the next frame hands the
    // status to the main thread.
    void StartAndSettle() const {
        // The order matters: before this frame there is no check to wait for.
        Frame();
        sdk().WaitForChecks();
        Frame();
    }
};

// Keeps the capture's order, so comparing the whole vector also catches info lines that are extra
// or out of place. Lines of other levels are left out and need a check of their own.
std::vector<std::string> InfoLines(const log::LogCapture& logs) {
    std::vector<std::string> out;
    for (const auto& line : logs.Lines())
        if (line.level == spdlog::level::info) out.push_back(line.text);
    return out;
}

// Searches lines of every level, unlike InfoLines, so text that must not be logged is also found
// in a warning or an error.
bool AnyLineContains(const log::LogCapture& logs, const std::string& text) {
    for (const auto& line : logs.Lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// The checks between WaitForChecks and the second frame are the point: a component that finished
// its setup on the check's thread would already show a subscriber there.
TEST(PushMessaging, ComesUpOnTheMainThreadOnceTheCheckReportsAvailable) {
    PushWorld w;
    log::LogCapture logs;
    PushMessaging* push = w.AddPush();
    // Set on waking, before any frame has run, so it does not depend on the check's result.
    EXPECT_EQ(PushMessaging::current.Get(), push);

    w.Frame();  // first frame: the check starts
    w.sdk().WaitForChecks();
    EXPECT_FALSE(push->isInitPush) << "the check completed on its thread; nothing ran there yet";
    EXPECT_FALSE(w.sdk().analyticsCollectionEnabled());
    EXPECT_EQ(w.sdk().messageSubscribers(), 0);

    w.Frame();  // the completion step, on the main thread
    EXPECT_TRUE(push->isInitPush);
    EXPECT_TRUE(w.sdk().analyticsCollectionEnabled());
    EXPECT_TRUE(w.sdk().tokenRegistrationOnInitEnabled());
    EXPECT_EQ(w.sdk().messageSubscribers(), 1);
    EXPECT_EQ(w.sdk().tokenSubscribers(), 1);
    EXPECT_TRUE(logs.Contains(spdlog::level::info, "Push messaging is initialised"));
    EXPECT_EQ(logs.Count(spdlog::level::err), 0);
}

TEST(PushMessaging, WritesEachPartOfAMessageOnALineOfItsOwn) {
    struct Case {
        const char* what;
        PushMessage message;
        // The complete info output expected, in order. An absent notification or link and an empty
        // sender give no line, but a notification that is present with empty texts still gives
        // both "title: " and "body: ".
        std::vector<std::string> lines;
    };
    PushMessage everything;
    everything.notification = PushNotification{"New pictures", "Ten more levels"};
    everything.from = "sender-7";
    everything.link = "https://example.com/levels?from=push";
    // The keys run against alphabetical order, so keeping the entries in a container sorted by key
    // would swap the two lines and fail the comparison.
    everything.data = {{"zeta", "last in name, first in order"}, {"alpha", "2"}};
    const std::vector<Case> cases = {
        {"bare", PushMessage{}, {"Received a new message"}},
        {"sender only",
         PushMessage{std::nullopt, "sender-7", std::nullopt, {}},
         {"Received a new message", "from: sender-7"}},
        {"link only",
         PushMessage{std::nullopt, "", "https://example.com/x", {}},
         {"Received a new message", "link: https://example.com/x"}},
        {"notification with empty texts",
         PushMessage{PushNotification{}, "", std::nullopt, {}},
         {"Received a new message", "title: ", "body: "}},
        {"two data entries, in the message's order",
         PushMessage{std::nullopt, "", std::nullopt, {{"zeta", "1"}, {"alpha", "2"}}},
         {"Received a new message", "data:", "  zeta: 1", "  alpha: 2"}},
        {"everything",
         everything,
         {"Received a new message", "title: New pictures", "body: Ten more levels",
          "from: sender-7", "link: https://example.com/levels?from=push",
          "data:", "  zeta: last in name, first in order", "  alpha: 2"}},
    };

    PushWorld w;
    w.AddPush();
    w.StartAndSettle();
    w.Frame();  // the registration token arrives
    // Opened after the token's frame, so that no start-up or token line lands in the first case.
    log::LogCapture logs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logs.Clear();
        w.sdk().DeliverMessage(c.message);
        EXPECT_TRUE(InfoLines(logs).empty()) << "delivered on a frame, not inside the call";
        w.Frame();
        EXPECT_EQ(InfoLines(logs), c.lines);
    }
}

TEST(PushMessaging, NoLogLineCarriesARegistrationToken) {
    PushWorld w;
    // Opened before the component exists, so the whole start-up is searched for the token as well.
    log::LogCapture logs;
    w.AddPush();
    w.StartAndSettle();
    w.Frame();  // the token of the registration at start-up
    const std::string later = "second-token-0f3c9a";
    w.sdk().DeliverToken(later);
    w.Frame();

    std::vector<std::string> tokenLines;
    for (const auto& line : InfoLines(logs))
        if (line.rfind("Received Registration Token", 0) == 0) tokenLines.push_back(line);
    // One line for the registration at start-up and one for the token delivered later. Comparing
    // whole lines shows that nothing follows the prefix.
    EXPECT_EQ(tokenLines, (std::vector<std::string>(2, "Received Registration Token: ")));
    EXPECT_FALSE(AnyLineContains(logs, w.sdk().token()));
    EXPECT_FALSE(AnyLineContains(logs, later));
    // Looks for the tail alone, since a line with a shortened token would pass the check for the
    // full text.
    EXPECT_FALSE(AnyLineContains(logs, "0f3c9a"));
}

TEST(PushMessaging, AFailedCheckIsAnErrorNamingTheStatusAndLeavesPushOff) {
    for (const char* name :
         {"UnavailableMissing", "UnavailableUpdaterequired", "UnavailableOther"}) {
        SCOPED_TRACE(name);
        PushWorld w;
        // Set before the first frame, which starts the check. The result is dereferenced directly,
        // so each name in the list has to be one the lookup knows.
        w.sdk().SetDependencyStatus(*DependencyStatusFromName(name));
        log::LogCapture logs;
        PushMessaging* push = w.AddPush();
        w.StartAndSettle();
        // Further frames give a repeated check or report time to show up; the count below must
        // still be exactly 1.
        for (int i = 0; i < 5; ++i) w.Frame();

        ASSERT_EQ(logs.Count(spdlog::level::err), 1);
        EXPECT_TRUE(logs.Contains(spdlog::level::err,
                                  std::string("dependencies of the push service: ") + name));
        EXPECT_FALSE(push->isInitPush);
        EXPECT_FALSE(w.sdk().analyticsCollectionEnabled());
        EXPECT_FALSE(w.sdk().tokenRegistrationOnInitEnabled());
        EXPECT_EQ(w.sdk().messageSubscribers() + w.sdk().tokenSubscribers(), 0);
        EXPECT_FALSE(logs.Contains("initialised"));

        w.sdk().DeliverMessage(SimulatedPushSdk::SampleMessage());
        w.Frame();
        EXPECT_FALSE(logs.Contains("Received a new message")) << "nobody listens";
    }
}

TEST(PushMessaging, ASecondOneRemovesItsWholeObjectAtOnceAsItWakes) {
    PushWorld w;
    // Refs rather than plain pointers, because a Ref to a destroyed object tests false and can
    // still be asked afterwards.
    Ref<Object> firstObject, secondObject, builtAfter;
    w.engine->SetSceneList({[&](Engine& e) {
                                Object* o = e.CreateObject("Push");
                                o->AddComponent<PushMessaging>();
                                // Carries the first component over to the next scene; otherwise it
                                // would go with its scene and the copy would have no rival.
                                e.DontDestroyOnLoad(o);
                                firstObject = o;
                            },
                            [&](Engine& e) {
                                Object* o = e.CreateObject("Push again");
                                o->AddComponent<PushMessaging>();
                                // Two copies on one object, so the removal is also tried while the
                                // object holds another PushMessaging.
                                o->AddComponent<PushMessaging>();
                                secondObject = o;
                                // Created after the copy to show that removing the copy leaves the
                                // rest of its scene alone.
                                builtAfter = e.CreateObject("built after");
                            }});
    w.engine->StartFirstScene(0);
    PushMessaging* first = firstObject->GetComponent<PushMessaging>();
    w.StartAndSettle();
    ASSERT_TRUE(first->isInitPush);

    w.engine->LoadScene(1);
    w.Frame();  // the switch at the end of this frame wakes the copy
    EXPECT_FALSE(secondObject) << "gone before any later frame, not at the end of one";
    EXPECT_TRUE(builtAfter);
    EXPECT_EQ(w.engine->FindObjectsOfType<PushMessaging>(), std::vector<PushMessaging*>{first});
    EXPECT_EQ(PushMessaging::current.Get(), first);
    // 2 would mean the copy had subscribed as well, 0 that its teardown had removed the first
    // one's handler.
    EXPECT_EQ(w.sdk().messageSubscribers(), 1) << "the copy's teardown unsubscribed nothing";

    log::LogCapture logs;
    w.sdk().DeliverMessage(PushMessage{});
    w.Frame();
    // Exactly one line: a second listener would write the message twice.
    EXPECT_EQ(InfoLines(logs), std::vector<std::string>{"Received a new message"});
}

TEST(PushMessaging, TornDownBeforeTheCheckCompletesNothingReachesIt) {
    // The component alone goes, then the whole game.
    for (bool wholeGame : {false, true}) {
        SCOPED_TRACE(wholeGame ? "whole game" : "component");
        PushWorld w;
        log::LogCapture logs;
        // Keeps the check unfinished once the frame below has started it, so the teardown is
        // certain to fall between its start and its completion.
        w.sdk().HoldChecks(true);
        PushMessaging* push = w.AddPush();
        w.Frame();  // the check starts and waits
        if (wholeGame) {
            // Reset first, because plain assignment would build the new engine while the old one
            // still lived. The new engine on the same platform gives the pending completion frames
            // to arrive on. After either branch `push` points to a destroyed component, so the
            // checks below read only the SDK and the log.
            w.engine.reset();
            w.engine = std::make_unique<Engine>();
            w.platform->Install(*w.engine);
        } else {
            w.engine->DestroyImmediate(&push->object());
        }
        w.sdk().HoldChecks(false);
        w.sdk().WaitForChecks();
        w.Frame();  // the completion is handed over and dropped
        w.Frame();

        EXPECT_FALSE(logs.Contains("initialised"));
        EXPECT_FALSE(w.sdk().analyticsCollectionEnabled()) << "the completion step never ran";
        EXPECT_EQ(w.sdk().messageSubscribers() + w.sdk().tokenSubscribers(), 0);
        EXPECT_EQ(logs.Count(spdlog::level::err), 0);
    }
}

TEST(PushMessaging, TeardownAfterStartUpUnsubscribesBothHandlers) {
    PushWorld w;
    PushMessaging* push = w.AddPush();
    w.StartAndSettle();
    ASSERT_TRUE(push->isInitPush);
    w.engine->Destroy(&push->object());
    // Lets the deferred Destroy take effect before the counts are read.
    w.Frame();
    EXPECT_EQ(w.sdk().messageSubscribers(), 0);
    EXPECT_EQ(w.sdk().tokenSubscribers(), 0);

    // Opened after the teardown, so that only lines caused by the two deliveries below could
    // appear.
    log::LogCapture logs;
    w.sdk().DeliverMessage(SimulatedPushSdk::SampleMessage());
    w.sdk().DeliverToken("t");
    w.Frame();
    EXPECT_TRUE(InfoLines(logs).empty());
}
