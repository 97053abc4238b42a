/*
 * Exercises building and switching scenes, and the two clocks. A scene is a function in the list
 * given to SetSceneList, and its index is its number. StartFirstScene builds at once, whereas
 * LoadScene only asks for a switch that the next Step carries out. Refs taken out of the builders
 * turn false when their object is destroyed, which shows what a switch removed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace enginetest;

namespace {
// The builder sets partner only after AddComponent has returned, so partnerSetAtWake becomes true
// only if waking is held back until then.
struct Wiring : Behaviour<Wiring> {
    Ref<Object> partner;
    bool partnerSetAtWake = false;
    void Awake() override { partnerSetAtWake = bool(partner); }
};
}  // namespace

TEST(Scenes, BuilderWiresFieldsBeforeAnythingWakes) {
    Engine e;
    Wiring* w = nullptr;
    e.SetSceneList({[&](Engine& en) {
        w = en.CreateObject("w")->AddComponent<Wiring>();
        w->partner = en.CreateObject("partner");
    }});
    e.StartFirstScene(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->partnerSetAtWake);
    EXPECT_EQ(e.activeScene(), 0);
}

TEST(Scenes, SwitchDestroysAllButKeptObjects) {
    Engine e;
    auto j = NewJournal();
    Ref<Object> kept, dropped;
    e.SetSceneList({[&](Engine& en) {
                        Object* k = en.CreateObject("kept");
                        k->AddComponent<Recorder>(j, "k");
                        en.DontDestroyOnLoad(k);
                        kept = k;
                        dropped = en.CreateObject("dropped");
                    },
                    [&](Engine& en) { en.CreateObject("second"); }});
    e.StartFirstScene(0);
    e.Step(kFrame);
    e.Step(kFrame);
    EXPECT_NEAR(e.time.timeSinceLevelLoad, 2 * kFrame, 1e-6);
    e.LoadScene(1);
    EXPECT_TRUE(dropped) << "the switch waits for the end of the frame";
    e.Step(kFrame);
    EXPECT_EQ(e.activeScene(), 1);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
    // The Step that switches also restarts this clock, and its own frame length is not counted.
    EXPECT_EQ(e.time.timeSinceLevelLoad, 0);
    EXPECT_NE(e.Find("second"), nullptr);
    // The kept object is carried over as it is and not woken a second time.
    EXPECT_EQ(std::count(j->begin(), j->end(), "k:awake"), 1);
}

TEST(Scenes, TemplatesLiveAsLongAsTheirScene) {
    Engine e;
    Ref<Object> tmpl;
    e.SetSceneList({[&](Engine& en) { tmpl = en.CreateTemplate("tmpl"); }, [](Engine&) {}});
    e.StartFirstScene(0);
    e.Step(kFrame);
    ASSERT_TRUE(tmpl);
    EXPECT_NE(e.Instantiate(*tmpl.Get()), nullptr);
    e.LoadScene(1);
    e.Step(kFrame);
    EXPECT_FALSE(tmpl) << "the switch dropped the first scene's template";
}

TEST(Scenes, AsyncLoadRisesToPointNineThenActivates) {
    Engine e;
    e.SetSceneList({[](Engine& en) { en.CreateObject("loading"); },
                    [](Engine& en) { en.CreateObject("main"); }});
    e.StartFirstScene(0);
    // Spread over 10 frames, progress rises by 0.9 / 10 = 0.09 per Step.
    auto load = e.LoadSceneAsync(1, 10);
    load->allowSceneActivation = false;
    std::vector<float> seen;
    // More Steps than the 10 needed, so the last ones show progress held at 0.9 while activation
    // is not allowed.
    for (int i = 0; i < 15; ++i) {
        e.Step(kFrame);
        seen.push_back(load->progress);
    }
    EXPECT_FLOAT_EQ(seen.front(), 0.09f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(e.activeScene(), 0);
    load->allowSceneActivation = true;
    e.Step(kFrame);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(e.activeScene(), 1);
    EXPECT_NE(e.Find("main"), nullptr);
    EXPECT_EQ(e.Find("loading"), nullptr);
}

TEST(Scenes, UnknownSceneIsAnErrorAndNothingChanges) {
    Engine e;
    log::LogCapture capture;
    e.SetSceneList({[](Engine& en) { en.CreateObject("only"); }});
    e.StartFirstScene(0);
    // The list holds scene 0 alone. The request is logged as an error and the running scene stays.
    e.LoadScene(5);
    e.Step(kFrame);
    EXPECT_EQ(e.activeScene(), 0);
    EXPECT_NE(e.Find("only"), nullptr);
    EXPECT_TRUE(capture.Contains(spdlog::level::err, "no scene 5"));
}

TEST(Time, ScaledAndUnscaledClocks) {
    Engine e;
    e.time.timeScale = 0.5f;
    e.Step(0.1f);
    e.Step(0.1f);
    // Two frames of 0.1 s at half speed add 2 * 0.05 = 0.1 s of scaled time, while the unscaled
    // clock gets the full 0.2 s.
    EXPECT_NEAR(e.time.time, 0.1, 1e-6);
    EXPECT_NEAR(e.time.unscaledTime, 0.2, 1e-6);
    EXPECT_FLOAT_EQ(e.time.deltaTime, 0.05f);
    EXPECT_EQ(e.time.frameCount, 2);
}
