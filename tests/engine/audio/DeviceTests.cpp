// The SDL_mixer backend on SDL's "dummy" audio driver: a real mixer and audio thread that
// consume sound in real time without a sound card.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "SoundFiles.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"

using namespace engine;
using audiotest::SoundFiles;

namespace {

// The engine time one step advances, whatever real time has passed; the mixer runs on real time.
constexpr float kFrame = 1.0f / 60.0f;

// Passing -1 asks for the number of channels without changing it. Mix_Playing also counts a paused
// channel, so this lists channels in use rather than those heard.
std::vector<int> PlayingChannels() {
    std::vector<int> playing;
    for (int i = 0; i < Mix_AllocateChannels(-1); ++i)
        if (Mix_Playing(i)) playing.push_back(i);
    return playing;
}

// Gives each test an open dummy device and an engine wired to it, so that a source can be checked
// both through its own state and through SDL_mixer's channels.
class DeviceAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its audio starts, so it has to be set before the device is
        // created.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = AudioSystem::CreateDevice();
        ASSERT_FALSE(audio->headless()) << "the dummy driver opens like a real device";
        engine = std::make_unique<Engine>();
        // The audio system is registered twice: as the service that sources look up, and as a
        // system so that it gets its turn in every Step. Both take a plain pointer, and the
        // fixture keeps ownership.
        engine->services.audio = audio.get();
        engine->AddSystem(audio.get());
    }
    void TearDown() override {
        // The engine goes first because it and its sources point to the audio system.
        engine.reset();
        audio.reset();
    }

    // `clip` may be null for a source that only plays one-shots, since those bring their own.
    AudioSource* Speaker(std::shared_ptr<AudioClip> clip) {
        auto* source = engine->CreateObject("speaker")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
    // Steps frames in real time until `done` holds; false when it never did within the limit.
    bool StepUntil(const std::function<bool()>& done, double limitSeconds = 5) {
        // The limit is real time, because that is how the mixer consumes sound. Each turn sleeps
        // about 5 ms yet steps the engine by 1/60 s, so the engine clock runs ahead and cannot
        // serve as the measure.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine->Step(kFrame);
        }
        return true;
    }

    SoundFiles files;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Engine> engine;
};

TEST_F(DeviceAudio, DecodesWavAndOggClipsAndRefusesBadOnes) {
    auto wav = audio->LoadClip(files.Wav("half.wav", 0.5));
    auto ogg = audio->LoadClip(files.Ogg("whole.ogg", 1.0));
    ASSERT_NE(wav, nullptr);
    ASSERT_NE(ogg, nullptr);
    // Clips are decoded to the device's format, which can shift the length by a few samples, hence
    // 2 ms of tolerance.
    EXPECT_NEAR(wav->length(), 0.5, 0.002);
    EXPECT_NEAR(ogg->length(), 1.0, 0.002);
    EXPECT_EQ(ogg->name(), "whole");
    EXPECT_NE(ogg->backendData(), nullptr);

    log::LogCapture capture;
    // Begins with the Ogg signature, so it gets past a look at the first bytes and fails only on
    // what follows.
    std::string corrupt = files.Raw("corrupt.ogg", "OggS but nothing after it");
    EXPECT_EQ(audio->LoadClip(corrupt), nullptr);
    EXPECT_TRUE(capture.Contains(spdlog::level::err, corrupt));
    std::string missing = files.Missing("missing.wav");
    EXPECT_EQ(audio->LoadClip(missing), nullptr);
    EXPECT_TRUE(capture.Contains(spdlog::level::err, missing));

    // The fixture's device is still open here, so the second request gets a headless system and a
    // warning instead of null.
    auto second = AudioSystem::CreateDevice();
    EXPECT_TRUE(second->headless()) << "one device per process";
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, "already in use"));
}

TEST_F(DeviceAudio, PlayPauseStopVolumeAndMuteDriveTheSourcesMixerChannel) {
    AudioSource* source = Speaker(audio->LoadClip(files.Ogg("music.ogg", 1.0)));
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    auto playing = PlayingChannels();
    // Only one source plays, so the one busy channel must be its own; the checks below follow that
    // channel by number.
    ASSERT_EQ(playing.size(), 1u);
    int channel = playing[0];
    EXPECT_TRUE(source->isPlaying());
    // A volume of -1 only queries. MIX_MAX_VOLUME is 128, so 0.5 gives 64.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);

    source->mute = true;
    // The step gives the audio system its turn to carry the changed field over to the channel.
    engine->Step(kFrame);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    source->mute = false;
    source->volume = 1;
    audio->volume = 0.25f;
    engine->Step(kFrame);
    // Source volume goes to the channel and system volume to the master, without being multiplied
    // together: the channel is back at 128 while the master stands at 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 4);

    source->Pause();
    // Pausing, resuming and stopping are checked without a step in between, so they must act on
    // the mixer at once.
    EXPECT_EQ(Mix_Paused(channel), 1);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_EQ(Mix_Paused(channel), 0);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(DeviceAudio, TheMixerEndsASinglePassWhileALoopGoesOnAndLoopCanChangeMidway) {
    auto blip = audio->LoadClip(files.Wav("blip.wav", 0.1));
    ASSERT_NE(blip, nullptr);
    AudioSource* once = Speaker(blip);
    AudioSource* looped = Speaker(blip);
    AudioSource* toldToLoop = Speaker(blip);
    looped->loop = true;
    once->Play();
    looped->Play();
    toldToLoop->Play();
    // Set after Play, so the channel was started for a single pass and has to be carried on when
    // that ends.
    toldToLoop->loop = true;
    EXPECT_TRUE(StepUntil([&] { return !once->isPlaying(); })) << "the mixer ends the pass";
    auto start = std::chrono::steady_clock::now();
    // Used as a timed wait that keeps frames running, so the result is ignored. 300 ms is three
    // lengths of the 0.1 s clip.
    StepUntil(
        [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300); });
    EXPECT_TRUE(looped->isPlaying()) << "three passes later the loop still sounds";
    EXPECT_TRUE(toldToLoop->isPlaying()) << "a single pass told to loop goes on";
    // A finished pass is restarted at the next frame, so poll rather than sample once.
    auto channelsPlaying = [&](size_t n) { return [n] { return PlayingChannels().size() == n; }; };
    EXPECT_TRUE(StepUntil(channelsPlaying(2), 1)) << "both loops sound on the mixer";

    // Clearing the flag does not cut the sound; the pass under way plays out first, so the end is
    // waited for.
    looped->loop = false;
    EXPECT_TRUE(StepUntil([&] { return !looped->isPlaying(); }))
        << "a loop told to stop looping ends after its pass";
    // Both sources share one clip, and ending one loop must leave the other sounding.
    EXPECT_TRUE(toldToLoop->isPlaying());
    EXPECT_TRUE(StepUntil(channelsPlaying(1), 1));
}

TEST_F(DeviceAudio, OneShotsTakeFreeChannelsAndGrowThemWhenAllAreBusy) {
    auto blip = audio->LoadClip(files.Wav("long-blip.wav", 2.0));
    AudioSource* source = Speaker(nullptr);
    // 40 is well above SDL_mixer's default of 8 channels. The clip lasts 2 s so that the first
    // one-shot is still sounding when the last one starts.
    for (int i = 0; i < 40; ++i) source->PlayOneShot(blip, 0.5f);
    EXPECT_EQ(PlayingChannels().size(), 40u);
    EXPECT_GE(Mix_AllocateChannels(-1), 40);
    // isPlaying answers for the source's own clip, which is null here; one-shots do not count.
    EXPECT_FALSE(source->isPlaying());
    // Deactivating the object silences its one-shots at once, with no step needed, though the
    // source itself was not playing.
    source->object().SetActive(false);
    EXPECT_TRUE(PlayingChannels().empty());
}

TEST(DeviceClips, AClipOutlivesTheDeviceThatDecodedItAndIsSilentOnTheNextOne) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundFiles files;
    auto first = AudioSystem::CreateDevice();
    ASSERT_FALSE(first->headless());
    auto clip = first->LoadClip(files.Wav("tap.wav", 0.5));
    ASSERT_NE(clip, nullptr);
    // The clip is still held here, so its length must not depend on the device staying open.
    first.reset();
    EXPECT_NEAR(clip->length(), 0.5, 0.002);

    // Opens a real device because the first one has been released; with both alive this would be
    // headless.
    auto second = AudioSystem::CreateDevice();
    ASSERT_FALSE(second->headless());
    Engine engine;
    engine.services.audio = second.get();
    engine.AddSystem(second.get());
    auto* source = engine.CreateObject("speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "it keeps time on the engine clock";
    EXPECT_TRUE(PlayingChannels().empty()) << "samples decoded for another device are not mixed";
}

TEST(DeviceFallback, WithoutAnAudioDeviceTheGameGetsAHeadlessSystemAndAWarning) {
    // SDL cannot start a driver it does not know, which stands in for a machine with no sound
    // card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    log::LogCapture capture;
    auto audio = AudioSystem::CreateDevice();
    EXPECT_TRUE(audio->headless());
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // once the device has given up opening
    EXPECT_TRUE(capture.Contains(spdlog::level::warn, "without sound"));

    SoundFiles files;
    Engine engine;
    engine.services.audio = audio.get();
    engine.AddSystem(audio.get());
    auto* source = engine.CreateObject("speaker")->AddComponent<AudioSource>();
    // The headless system still reads the clip's length, which gives the source a duration to keep
    // time by.
    source->clip = audio->LoadClip(files.Wav("half.wav", 0.5));
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "the game goes on, silently, on the engine clock";
}

}  // namespace
