/*
 * Exercises work that waits: routines, delayed calls and delayed destruction. Time moves only when
 * a test calls Step with a fixed frame length, so waits can be checked as exact frame counts.
 * StartRoutine runs a routine at once up to its first wait, and later Steps resume it, so a
 * counter stands at 1 before the first frame passes. The routines leave their traces in fields of
 * the component, which the tests read between Steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace enginetest;

namespace {
struct Blinker : Behaviour<Blinker> {
    std::vector<double> marks;  // scaled time at each resumption
    int frames = 0;
    // Leaves three marks: on starting, after the scaled wait and one frame later.
    Routine Run(double seconds) {
        marks.push_back(engine().time.time);
        co_await Wait(seconds);
        marks.push_back(engine().time.time);
        co_await NextFrame();
        marks.push_back(engine().time.time);
    }
    // Never waits, so it has ended by the time StartRoutine returns.
    Routine MarkOnce() {
        marks.push_back(engine().time.time);
        co_return;
    }
    // Counts once on starting and once per later frame: after n Steps one such routine has counted
    // n + 1.
    Routine CountFrames() {
        for (;;) {
            ++frames;
            co_await NextFrame();
        }
    }
};
}  // namespace

TEST(Routines, WaitInScaledTimeThenNextFrame) {
    Engine e;
    auto* b = e.CreateObject("b")->AddComponent<Blinker>();
    e.Step(kFrame);
    b->StartRoutine(b->Run(1.5));
    ASSERT_EQ(b->marks.size(), 1u) << "runs at once up to its first wait";
    int frames = 0;
    // The limit on frames ends the loop if the wait never does, so the test fails instead of
    // hanging.
    while (b->marks.size() < 2 && frames < 200) {
        e.Step(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 90) << "1.5 s of 1/60 s frames";
    e.Step(kFrame);
    EXPECT_EQ(b->marks.size(), 3u);

    e.time.timeScale = 0.5f;
    b->StartRoutine(b->Run(1.0));
    frames = 0;
    // The first run left three marks and this one adds its fourth on starting, so the fifth marks
    // the end of the wait. Each frame adds 1/120 s of scaled time, hence 120 frames for 1 s.
    while (b->marks.size() < 5 && frames < 400) {
        e.Step(kFrame);
        ++frames;
    }
    EXPECT_EQ(frames, 120) << "at half speed a 1 s wait takes 2 s";
}

TEST(Routines, EndWithDeactivationAndWithDestruction) {
    Engine e;
    Object* o = e.CreateObject("o");
    auto* b = o->AddComponent<Blinker>();
    b->StartRoutine(b->CountFrames());
    e.Step(kFrame);
    EXPECT_EQ(b->frames, 2);
    o->SetActive(false);
    e.Step(kFrame);
    // Activating the object again must not revive the routine, so the count stays at 2.
    o->SetActive(true);
    e.Step(kFrame);
    EXPECT_EQ(b->frames, 2) << "deactivation ended the routine for good";

    b->StartRoutine(b->CountFrames());
    e.Destroy(o);
    e.Step(kFrame);
    e.Step(kFrame);  // must not resume a destroyed component's routine
    // Getting here without a crash is the whole check.
    SUCCEED();
}

// StopRoutine ends one routine by its id and leaves the component's others running; 0, an id
// of a routine that has ended and another component's id end nothing.
TEST(Routines, StopRoutineEndsOnlyTheOneItNames) {
    Engine e;
    auto* a = e.CreateObject("a")->AddComponent<Blinker>();
    auto* b = e.CreateObject("b")->AddComponent<Blinker>();
    const RoutineId first = a->StartRoutine(a->CountFrames());
    const RoutineId second = a->StartRoutine(a->CountFrames());
    const RoutineId other = b->StartRoutine(b->CountFrames());
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    EXPECT_EQ(a->StartRoutine(a->MarkOnce()), 0u) << "nothing to stop: it ran to its end at once";
    // Two routines share this counter, and each has counted once on starting.
    EXPECT_EQ(a->frames, 2);
    a->StopRoutine(0);
    // This id belongs to a routine of b. That b->frames still rises to 2 below shows that a cannot
    // end it.
    a->StopRoutine(other);
    a->StopRoutine(first);
    e.Step(kFrame);
    EXPECT_EQ(a->frames, 3) << "only the second still counts";
    EXPECT_EQ(b->frames, 2);
    a->StopRoutine(second);
    e.Step(kFrame);
    EXPECT_EQ(a->frames, 3);
    EXPECT_EQ(b->frames, 3);
}

TEST(Routines, StartOnInactiveComponentIsRefused) {
    Engine e;
    log::LogCapture capture;
    Object* o = e.CreateObject("o");
    auto* b = o->AddComponent<Blinker>();
    o->SetActive(false);
    b->StartRoutine(b->CountFrames());
    // Zero shows that the refusal comes before the routine's first statement, not at its first
    // wait.
    EXPECT_EQ(b->frames, 0);
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, "not started"));
}

TEST(Routines, RoutineMayDeactivateItsOwnObject) {
    Engine e;
    // The routine ends itself while it is running. It still runs on to its next wait, as a
    // coroutine may only be destroyed while suspended, and is not resumed from there, so after
    // stays false.
    struct SelfHider : Behaviour<SelfHider> {
        bool after = false;
        Routine Run() {
            co_await NextFrame();
            object().SetActive(false);
            co_await NextFrame();
            after = true;
        }
    };
    Object* o = e.CreateObject("o");
    auto* s = o->AddComponent<SelfHider>();
    s->StartRoutine(s->Run());
    for (int i = 0; i < 4; ++i) e.Step(kFrame);
    EXPECT_FALSE(s->after);
    EXPECT_FALSE(o->activeSelf());
}

TEST(Invoke, DelayedCallSurvivesDeactivationAndEndsWithDestruction) {
    Engine e;
    Object* o = e.CreateObject("o");
    auto* b = o->AddComponent<Blinker>();
    int calls = 0;
    b->Invoke("Hide", 0.25, [&] { ++calls; });
    EXPECT_TRUE(b->IsInvoking("Hide"));
    o->SetActive(false);
    // 0.25 s is 15 frames of 1/60 s, so after 14 the call is not yet due and the next Step fires
    // it.
    for (int i = 0; i < 14; ++i) e.Step(kFrame);
    EXPECT_EQ(calls, 0);
    e.Step(kFrame);
    EXPECT_EQ(calls, 1) << "fired while its object was inactive";
    EXPECT_FALSE(b->IsInvoking("Hide"));

    b->Invoke("Hide", 0.1, [&] { ++calls; });
    b->Invoke("Other", 0.1, [&] { calls += 10; });
    b->CancelInvoke("Other");
    e.Destroy(o);
    // Both calls would be due after 6 frames, well within these 20. One was cancelled and the
    // other went with its object, so calls stays at 1.
    for (int i = 0; i < 20; ++i) e.Step(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST(Invoke, ACallThatThrowsAValueIsLoggedAndTheOthersStillRun) {
    Engine e;
    log::LogCapture capture;
    auto* b = e.CreateObject("o")->AddComponent<Blinker>();
    int calls = 0;
    // An int is not a std::exception, so a handler for that type alone would let it escape from
    // Step.
    b->Invoke("Bad", 0.1, [] { throw 42; });
    b->Invoke("Good", 0.1, [&] { ++calls; });
    for (int i = 0; i < 10; ++i) EXPECT_NO_THROW(e.Step(kFrame));
    EXPECT_EQ(calls, 1) << "the call due on the same frame ran";
    EXPECT_TRUE(capture.Contains(spdlog::level::err, "Delayed call 'Bad' of"));
    EXPECT_TRUE(capture.Contains(spdlog::level::err, "on 'o' failed"));
}

// 0.02f is 4.5e-10 s shorter than 0.02 s, so frames of 0.02f reach a due time that ends on a frame
// boundary only within the clock's tolerance. Each kind of wait must still end on that frame.
TEST(Time, AWaitThatEndsOnAFrameBoundaryEndsOnThatFrame) {
    constexpr float kShortFrame = 0.02f;
    // Checks what the test rests on: a frame is slightly short, and the shortfall of two frames
    // together still lies within the tolerance.
    static_assert(double(kShortFrame) < 0.02 && 0.02 - double(kShortFrame) < kTimeTolerance / 2);
    struct Marker : Behaviour<Marker> {
        // 0 stands for "not ended", which works because a frame is stepped before any wait starts.
        std::int64_t doneOn = 0;  // the frame it ended on
        Routine WaitThenMark(double seconds) {
            co_await Wait(seconds);
            doneOn = engine().time.frameCount;
        }
    };
    struct Case {
        const char* what;
        // The returned check may refer to the Marker, so it must not be used after that case's
        // engine is gone.
        std::function<std::function<bool()>(Engine&, Marker&)> start;  // returns "has it ended"
    };
    const std::vector<Case> cases = {
        {"routine wait",
         [](Engine&, Marker& m) {
             m.StartRoutine(m.WaitThenMark(2 * 0.02));
             return std::function<bool()>([&m] { return m.doneOn != 0; });
         }},
        {"delayed call",
         [](Engine& e, Marker& m) {
             m.Invoke("Mark", 2 * 0.02, [&m, &e] { m.doneOn = e.time.frameCount; });
             return std::function<bool()>([&m] { return m.doneOn != 0; });
         }},
        {"delayed destroy",
         [](Engine& e, Marker& m) {
             // The Marker goes with its object and could not be asked afterwards, so the check
             // holds its own copy of a Ref, which turns false on destruction.
             Ref<Object> target(&m.object());
             e.Destroy(&m.object(), 2 * 0.02);
             return std::function<bool()>([target] { return !target; });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.Step(kShortFrame);  // starts off zero, as in a running game
        auto* m = e.CreateObject("m")->AddComponent<Marker>();
        auto ended = c.start(e, *m);
        int frames = 0;
        while (!ended() && frames < 10) {
            e.Step(kShortFrame);
            ++frames;
        }
        EXPECT_EQ(frames, 2) << "two frames of 0.02f make a 0.04 s wait";
    }
}
