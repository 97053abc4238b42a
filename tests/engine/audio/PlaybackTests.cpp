// Headless playback on the engine clock: every frame is stepped by hand, so the frame on which
// a sound ends is exact.
#include <gtest/gtest.h>

#include <functional>

#include "SoundFiles.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"

using namespace engine;
using audiotest::SoundFiles;

namespace {

// Stepped as a float, so sums of frames are compared with a small tolerance; the tests count
// frames instead of adding up seconds.
constexpr float kFrame = 1.0f / 60.0f;

class HeadlessPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        // Sources find the audio system through `services`, while AddSystem is what lets each Step
        // drive it. Both hold a plain pointer, so the system has to outlive the engine's use of
        // it.
        engine.services.audio = audio.get();
        engine.AddSystem(audio.get());
        half = audio->LoadClip(files.Wav("half.wav", 0.5));
        whole = audio->LoadClip(files.Wav("whole.wav", 1.0));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // missing clip.
        ASSERT_TRUE(half && whole);
    }

    // No batch is open here, so the component wakes inside AddComponent, before it has a clip.
    // Assigning the clip afterwards starts nothing; a test calls Play itself.
    AudioSource* Speaker(std::shared_ptr<AudioClip> clip, Object* parent = nullptr) {
        auto* source = engine.CreateObject("speaker", parent)->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) engine.Step(seconds);
    }

    SoundFiles files;
    std::unique_ptr<AudioSystem> audio = AudioSystem::CreateHeadless();
    Engine engine;  // after the audio system, so it is torn down first
    std::shared_ptr<AudioClip> half, whole;
};

TEST_F(HeadlessPlayback, AClipEndsOnTheFrameItsLengthHasElapsedOnTheUnscaledClock) {
    struct Case {
        const char* label;
        std::shared_ptr<AudioClip> clip;
        float frame;
        // Clip length divided by frame length, whatever the time scale: 0.5 s in frames of 0.1 s
        // gives 5, and 1 s in frames of 1/30 s gives 30 even at a time scale of 0.25.
        int framesToEnd;
        float timeScale;
    };
    // The 50 fps row needs some tolerance in the end check: 0.02f lies just below 0.02, so 25
    // frames add up to slightly less than 0.5 s, yet the clip must end on the 25th and not on a
    // 26th.
    const Case cases[] = {
        {"half at 60 fps", half, kFrame, 30, 1},
        {"whole at 60 fps", whole, kFrame, 60, 1},
        {"half in tenths", half, 0.1f, 5, 1},
        {"half at 50 fps, frames a hair short", half, 0.02f, 25, 1},
        {"whole at 30 fps, slow motion", whole, 1.0f / 30, 30, 0.25f},
        {"whole at 60 fps, game paused", whole, kFrame, 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The engine is shared by the whole loop, so each case sets its own scale over the one
        // left by the case before.
        engine.time.timeScale = c.timeScale;
        AudioSource* source = Speaker(c.clip);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        // Stops one frame short of the end, which pins the ending from both sides. For the half
        // clip in tenths that is 4 frames and a position of 0.4 s.
        Frames(c.framesToEnd - 1, c.frame);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(source->time(), float(c.framesToEnd - 1) * c.frame, 1e-4);
        Frames(1, c.frame);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
        // Earlier cases leave their speakers in the engine, so a count of zero also shows that
        // none of them still holds a voice.
        EXPECT_EQ(audio->voiceCount(), 0);
    }
}

// Starts its clip from its first frame step, as game code does.
struct PlaysAtStart : Behaviour<PlaysAtStart> {
    // Start runs inside Step, so this Play comes while a frame is already under way, unlike the
    // calls the other tests make between frames.
    void Start() override { GetComponent<AudioSource>()->Play(); }
};

TEST_F(HeadlessPlayback, ASoundStartedDuringAFrameCountsFromTheNextFrame) {
    AudioSource* source = Speaker(half);
    source->object().AddComponent<PlaysAtStart>();
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f) << "the frame it started in is not heard";
    // One starting frame, then 29 and 1 more: 31 steps in total, against 30 when Play is called
    // before the step.
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(HeadlessPlayback, PauseHoldsThePositionAndUnPauseGoesOnFromIt) {
    AudioSource* source = Speaker(whole);
    source->Play();
    Frames(15);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Two seconds of frames, twice the clip's length, so a pause that let time run on would show
    // as a finished clip.
    Frames(120);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4) << "a paused clip neither moves nor ends";
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 15 frames were heard before the pause, which leaves 45 of the 60: 44 here and the last one
    // below.
    Frames(44);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying()) << "it ends once the rest of its length has played";
}

TEST_F(HeadlessPlayback, StopResetsAndPlayStartsOverFromTheBeginning) {
    AudioSource* source = Speaker(whole);
    source->Play();
    Frames(30);
    source->Play();  // while playing: back to the start
    EXPECT_EQ(source->time(), 0.0f);
    // 89 frames have now passed since the first Play. Without the restart the clip would have
    // ended at the 60th.
    Frames(59);
    EXPECT_TRUE(source->isPlaying());

    // Stop is called on a paused clip on purpose: it has to drop the held position too, or the
    // UnPause below would find something to resume.
    source->Pause();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    source->UnPause();
    EXPECT_FALSE(source->isPlaying()) << "a stopped clip does not resume";
    EXPECT_EQ(audio->voiceCount(), 0);

    source->Play();
    Frames(59);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(HeadlessPlayback, ALoopWrapsAndKeepsPlayingUntilItIsToldToStopLooping) {
    AudioSource* source = Speaker(half);
    source->loop = true;
    source->Play();
    // 45 frames are 0.75 s: one full pass of 0.5 s and 0.25 s of the next.
    Frames(45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);
    Frames(600);  // ten more seconds, twenty passes
    EXPECT_TRUE(source->isPlaying());
    // After 645 frames the position must still be within 1e-4, so wrapping has to carry the
    // remainder over; resetting to zero or rounding at each pass would drift.
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);

    source->loop = false;  // read at the next frame: this pass is the last
    // The pass stands at 0.25 s of 0.5 s, so 15 frames remain: 14 and then the one that ends it.
    Frames(14);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(HeadlessPlayback, AssigningAnotherClipStopsTheOneThatPlays) {
    AudioSource* source = Speaker(whole);
    source->Play();
    Frames(10);
    source->clip = whole;  // the same clip again changes nothing
    EXPECT_TRUE(source->isPlaying());

    source->clip = half;
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // isPlaying and time must answer for the new clip straight after the assignment, while the
    // voice count is read only after a step.
    Frames(1);
    EXPECT_EQ(audio->voiceCount(), 0) << "the old clip's voice is gone, not just hidden";

    source->Play();
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying()) << "the new clip plays for its own length";

    source->Play();
    source->clip = nullptr;
    EXPECT_FALSE(source->isPlaying());
    Frames(1);
    EXPECT_EQ(audio->voiceCount(), 0);
}

TEST_F(HeadlessPlayback, DeactivatingDisablingOrDestroyingTheSourceStopsAllItPlays) {
    struct Case {
        const char* label;
        // Takes the parent as well as the source, because one way of silencing works on the parent
        // alone.
        std::function<void(AudioSource&, Object& parent)> silence;
        std::function<void(AudioSource&, Object& parent)> revive;  // null once destroyed
    };
    const Case cases[] = {
        {"object deactivated", [](AudioSource& s, Object&) { s.object().SetActive(false); },
         [](AudioSource& s, Object&) { s.object().SetActive(true); }},
        {"parent deactivated", [](AudioSource&, Object& p) { p.SetActive(false); },
         [](AudioSource&, Object& p) { p.SetActive(true); }},
        {"component disabled", [](AudioSource& s, Object&) { s.SetEnabled(false); },
         [](AudioSource& s, Object&) { s.SetEnabled(true); }},
        {"object destroyed", [this](AudioSource& s, Object&) { engine.Destroy(&s.object()); },
         nullptr},
        {"component destroyed", [this](AudioSource& s, Object&) { engine.Destroy(&s); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Object* parent = engine.CreateObject("stand");
        AudioSource* source = Speaker(whole, parent);
        // With the loop on, the main voice cannot run out by itself, and the one-shot has 0.5 s to
        // go, so one frame without voices can only come from the silencing.
        source->loop = true;
        source->Play();
        source->PlayOneShot(half);
        ASSERT_EQ(audio->voiceCount(), 2);
        c.silence(*source, *parent);
        Frames(1);  // destruction takes effect at the end of the frame
        EXPECT_EQ(audio->voiceCount(), 0);
        // A null `revive` marks the cases where the source no longer exists; its pointer must not
        // be used after the frame above.
        if (c.revive) {
            c.revive(*source, *parent);
            Frames(1);
            EXPECT_FALSE(source->isPlaying()) << "coming back does not resume the sound";
            EXPECT_EQ(audio->voiceCount(), 0);
        }
        // The parent survives every way of silencing, so it can be removed here with whatever is
        // left below it, and the next case starts with no voices.
        engine.DestroyImmediate(parent);
    }
}

TEST_F(HeadlessPlayback, PlayOnAwakePlaysEachTimeTheSourceBecomesActive) {
    Object* templ = engine.CreateTemplate("jingle");
    auto* original = templ->AddComponent<AudioSource>();
    original->clip = whole;
    original->playOnAwake = true;
    original->volume = 0.5f;
    EXPECT_FALSE(original->isPlaying()) << "a template is never woken";

    // The copy takes over the clip, the volume and the flag and wakes within this call, so it
    // plays before any frame is stepped.
    Object* copy = engine.Instantiate(*templ);
    auto* source = copy->GetComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, whole);
    EXPECT_EQ(source->volume, 0.5f);
    // Moves the position to 0.5 s, so the zero read below proves a restart and not a clip that had
    // yet to move.
    Frames(30);
    copy->SetActive(false);
    copy->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f) << "it plays from the start again";

    EXPECT_FALSE(Speaker(whole)->isPlaying()) << "off by default";
    // Just the copy's voice: showing it again must not leave the voice of its first run behind.
    EXPECT_EQ(audio->voiceCount(), 1);
}

TEST_F(HeadlessPlayback, AOneShotOverlapsWithoutTouchingClipOrIsPlaying) {
    AudioSource* quiet = Speaker(nullptr);
    quiet->PlayOneShot(half, 0.5f);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(quiet->clip, nullptr);
    EXPECT_EQ(audio->voiceCount(), 1);

    AudioSource* music = Speaker(whole);
    music->Play();
    music->PlayOneShot(half);
    music->PlayOneShot(half);
    EXPECT_EQ(music->clip, whole);
    // One voice from `quiet`, one for the music's clip and two one-shots of the same clip, which
    // overlap instead of replacing one another.
    EXPECT_EQ(audio->voiceCount(), 4);
    Frames(30);
    EXPECT_EQ(audio->voiceCount(), 1) << "the one-shots end after their own length";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.5f, 1e-4);

    music->PlayOneShot(half);
    music->Stop();
    EXPECT_EQ(audio->voiceCount(), 0) << "stop ends the one-shots too";
}

TEST_F(HeadlessPlayback, ASourceThatCannotPlayWarnsAndStaysSilent) {
    Object* hidden = engine.CreateObject("hidden");
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<AudioSource>();
    inactive->clip = whole;
    {
        // Captured in a block of its own, which keeps this warning apart from the count taken for
        // the orphan below.
        log::LogCapture capture;
        inactive->Play();
        EXPECT_TRUE(capture.Contains(spdlog::level::warn, "'hidden' is inactive"));
    }
    EXPECT_FALSE(inactive->isPlaying());

    Engine bare;  // no audio system plugged in
    auto* orphan = bare.CreateObject("orphan")->AddComponent<AudioSource>();
    orphan->clip = whole;
    log::LogCapture capture;
    orphan->Play();
    orphan->PlayOneShot(half);
    // A third chance to warn, after Play and PlayOneShot; the count below still has to be one.
    bare.Step(kFrame);
    EXPECT_FALSE(orphan->isPlaying());
    EXPECT_EQ(capture.Count(spdlog::level::warn), 1) << "said once, not on every call";
    EXPECT_EQ(audio->voiceCount(), 0);
}

// Stands outside the fixture because the fixture's member order takes the engine down first, and
// this test needs the opposite order.
TEST(HeadlessTeardown, AnAudioSystemGoneBeforeItsEngineLeavesSourcesSilent) {
    SoundFiles files;
    auto audio = AudioSystem::CreateHeadless();
    auto engine = std::make_unique<Engine>();
    engine->services.audio = audio.get();
    engine->AddSystem(audio.get());
    auto* source = engine->CreateObject("speaker")->AddComponent<AudioSource>();
    source->clip = audio->LoadClip(files.Wav("tap.wav", 0.5));
    source->Play();
    ASSERT_TRUE(source->isPlaying());
    // Frees the system while the engine has it registered and a source is playing, so the source
    // must stop relying on it from here on.
    audio.reset();
    EXPECT_FALSE(source->isPlaying());
    engine.reset();  // the source's teardown must not reach the freed system
}

}  // namespace
