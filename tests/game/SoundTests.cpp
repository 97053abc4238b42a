// The sound, music and vibration switches and the components that obey them.
#include <gtest/gtest.h>

#include "engine/app/Game.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/FakeDevice.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "shell/SoundMng.h"

using namespace Vorlicket::GameCtr::SoundManager;

namespace {

// The sound object of the play scene with silent one-second tracks (0.1 s click, win, claps).
class SoundScene {
public:
    explicit SoundScene(const std::function<void(engine::Store&)>& prepare = {}) {
        auto platform = engine::Platform::CreateForTests();
        if (prepare) prepare(*platform->store);
        game = std::make_unique<engine::Game>(
            std::move(platform), std::vector<engine::SceneBuilder>{[](engine::Engine& e) {
                engine::Object* sound = e.CreateObject("Sound");
                auto source = [&](const char* name) {
                    return e.CreateObject(name, sound)->AddComponent<engine::AudioSource>();
                };
                auto clip = [](const std::string& name, double s) {
                    return std::make_shared<engine::AudioClip>(name, s);
                };
                sound->AddComponent<SoundMng>();
                auto* music = sound->AddComponent<Bg_Sound>();
                for (size_t k = 0; k < 5; ++k) {
                    music->_audio[k] = source("Music");
                    music->clip[k] = clip("music" + std::to_string(k + 1), 1.0);
                }
                auto* click = sound->AddComponent<Button_Sound>();
                click->_audio = source("Click");
                click->_clipWin = clip("click", 0.1);
                auto* win = sound->AddComponent<Sound_Win>();
                win->_audio = source("Win");
                win->_clipWin = clip("win", 0.1);
                win->_audioClap = source("Clap");
                win->_clipClap1 = clip("clap1", 0.1);
                win->_clipClap2 = clip("clap2", 0.1);
                win->_clipClap3 = clip("clap3", 0.1);
                sound->AddComponent<vibration>();
            }});
        game->Boot(0);
        Frames(1);
    }
    std::unique_ptr<engine::Game> game;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game->input().BeginFrame();
            game->Frame(engine::Game::kHeadlessFrame);
        }
    }
    SoundMng& switches() { return *SoundMng::Soundmng.Get(); }
    Bg_Sound& music() { return *Bg_Sound::BG_sound.Get(); }
    engine::Store& store() { return *game->platform().store; }
    // The music slot playing now, or -1.
    int Playing() {
        for (int k = 0; k < 5; ++k)
            if (music()._audio[size_t(k)]->isPlaying()) return k;
        return -1;
    }
    // Frames until the playing slot changes (at most a few seconds).
    int NextSlot() {
        int now = Playing();
        for (int i = 0; i < 400 && Playing() == now; ++i) Frames(1);
        return Playing();
    }
};

}  // namespace

TEST(Sound, FirstRunStoresTheSwitchesOnAndMusicCycles) {
    SoundScene s;
    for (const char* key : {"isturnOff", "muted", "isVibrateOff"}) {
        EXPECT_TRUE(s.store().HasKey(key)) << key;
        EXPECT_EQ(s.store().GetInt(key, -1), 0) << key;
    }
    EXPECT_EQ(s.Playing(), 0) << "track 1 starts";
    for (int expected : {1, 2, 3, 4}) EXPECT_EQ(s.NextSlot(), expected);
    EXPECT_EQ(s.music().indexClip, 0) << "while track 5 plays";
    EXPECT_EQ(s.NextSlot(), 0) << "track 1 follows track 5";
}

TEST(Sound, SwitchingMusicOffDuringATrackReplaysItThenGoesOn) {
    SoundScene s;
    EXPECT_EQ(s.NextSlot(), 1);
    EXPECT_EQ(s.NextSlot(), 2);  // track 3
    s.Frames(20);
    s.switches().OnButtonPressMusic();
    EXPECT_EQ(s.Playing(), -1);
    EXPECT_EQ(s.store().GetInt("muted"), 1);
    s.Frames(200);
    EXPECT_EQ(s.Playing(), -1) << "nothing plays while the music is off";
    s.switches().OnButtonPressMusic();
    EXPECT_EQ(s.Playing(), 2) << "track 3 again";
    EXPECT_NEAR(s.music()._audio[2]->time(), 0, 0.02) << "from its start";
    EXPECT_EQ(s.NextSlot(), 3) << "then track 4";
}

TEST(Sound, MusicOffAtStartWaitsForTheSwitch) {
    {
        SoundScene s([](engine::Store& st) { st.SetInt("muted", 1); });
        s.Frames(120);
        EXPECT_EQ(s.Playing(), -1);
        s.switches().OnButtonPressMusic();
        EXPECT_EQ(s.Playing(), 0);
    }
    // One game at a time: its sound components are single instances.
    SoundScene odd([](engine::Store& st) { st.SetInt("muted", 2); });
    EXPECT_FALSE(odd.switches().muted) << "only 1 means off";
    EXPECT_EQ(odd.Playing(), 0);
}

TEST(Sound, SoundEffectsOffSilenceClickWinAndClap) {
    SoundScene s([](engine::Store& st) { st.SetInt("isturnOff", 1); });
    auto* click = Button_Sound::btn_sound.Get();
    auto* win = Sound_Win::SoundWin.Get();
    click->PlaySoundbtn(s.switches().isturnOff);
    win->PlaySoundWin(s.switches().isturnOff);
    EXPECT_FALSE(click->_audio->isPlaying());
    EXPECT_FALSE(win->_audio->isPlaying());
    EXPECT_FALSE(win->_audioClap->isPlaying());
    EXPECT_EQ(click->_audio->clip, nullptr);

    s.switches().OnButtonPressSound();  // on again: one click
    EXPECT_TRUE(click->_audio->isPlaying());
    EXPECT_EQ(s.store().GetInt("isturnOff"), 0);
    win->PlaySoundWin(s.switches().isturnOff);
    EXPECT_TRUE(win->_audio->isPlaying());
    EXPECT_TRUE(win->_audioClap->isPlaying());
    EXPECT_GE(win->indexclipClap, 1);
    EXPECT_LE(win->indexclipClap, 3);

    s.Frames(20);
    s.switches().OnButtonPressSound();  // off: silent, and the win sounds stop
    EXPECT_FALSE(click->_audio->isPlaying());
    EXPECT_FALSE(win->_audio->isPlaying());
}

TEST(Sound, VibrationFollowsItsSwitch) {
    engine::log::LogCapture log;
    SoundScene s;
    auto& device = dynamic_cast<engine::FakeDevice&>(*s.game->platform().device);
    auto* vib = vibration::INSvibration.Get();
    vib->vibra(true);
    s.Frames(20);
    EXPECT_EQ(device.vibrations, 0);
    EXPECT_FALSE(log.Contains("Istrue"));
    vib->vibra(false);
    EXPECT_EQ(device.vibrations, 1);
    EXPECT_FALSE(vib->istrue);
    s.Frames(13);
    EXPECT_TRUE(vib->istrue) << "0.2 s later";
    EXPECT_TRUE(log.Contains("Istrue"));
    s.switches().OnButtonPressVibrate();
    EXPECT_EQ(s.store().GetInt("isVibrateOff"), 1);
}

TEST(Sound, ShippedClipsLoadWithTheirLengths) {
    auto audio = engine::AudioSystem::CreateHeadless();
    std::string dir = std::string(ML_CONTENT_DIR) + "/Sounds/";
    for (int k = 1; k <= 5; ++k) {
        auto clip = audio->LoadClip(dir + "music" + std::to_string(k) + ".ogg");
        ASSERT_NE(clip, nullptr) << k;
        EXPECT_GE(clip->length(), 30.0f) << "music" << k;
    }
    for (const char* name : {"click", "win", "clap1", "clap2", "clap3"}) {
        auto clip = audio->LoadClip(dir + name + ".ogg");
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.04f) << name;
        EXPECT_LT(clip->length(), 2.0f) << name;
    }
}
