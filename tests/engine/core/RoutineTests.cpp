#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace enginetest;

namespace {
struct Blinker : Behaviour<Blinker> {
    std::vector<double> marks;  // scaled time at each resumption
    int frames = 0;
    Routine Run(double seconds) {
        marks.push_back(engine().time.time);
        co_await Wait(seconds);
        marks.push_back(engine().time.time);
        co_await NextFrame();
        marks.push_back(engine().time.time);
    }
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
    o->SetActive(true);
    e.Step(kFrame);
    EXPECT_EQ(b->frames, 2) << "deactivation ended the routine for good";

    b->StartRoutine(b->CountFrames());
    e.Destroy(o);
    e.Step(kFrame);
    e.Step(kFrame);  // must not resume a destroyed component's routine
    SUCCEED();
}

TEST(Routines, StartOnInactiveComponentIsRefused) {
    Engine e;
    log::LogCapture capture;
    Object* o = e.CreateObject("o");
    auto* b = o->AddComponent<Blinker>();
    o->SetActive(false);
    b->StartRoutine(b->CountFrames());
    EXPECT_EQ(b->frames, 0);
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, "not started"));
}

TEST(Routines, RoutineMayDeactivateItsOwnObject) {
    Engine e;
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
    for (int i = 0; i < 14; ++i) e.Step(kFrame);
    EXPECT_EQ(calls, 0);
    e.Step(kFrame);
    EXPECT_EQ(calls, 1) << "fired while its object was inactive";
    EXPECT_FALSE(b->IsInvoking("Hide"));

    b->Invoke("Hide", 0.1, [&] { ++calls; });
    b->Invoke("Other", 0.1, [&] { calls += 10; });
    b->CancelInvoke("Other");
    e.Destroy(o);
    for (int i = 0; i < 20; ++i) e.Step(kFrame);
    EXPECT_EQ(calls, 1);
}
