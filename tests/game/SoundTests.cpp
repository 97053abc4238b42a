// The sound, music and vibration switches, pressed on the play scene's settings panel, and what
// the play scene then sounds. The fixture's sounds are short tones: one-second tracks, a 0.1 s
// click, and win and clap sounds of 3 s that outlast the next-level button's delay.
#include "PlayHarness.h"

#include <map>

#include "app/ContentDir.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/FakeDevice.h"
#include "engine/log/Log.h"
#include "shell/Confetti.h"
#include "shell/SoundMng.h"

using namespace playtest;
using namespace Vorlicket::GameCtr::SoundManager;

namespace {

// Puts the value into the store before the play scene starts, so the sound components read it as a
// setting saved by an earlier run. The lambda copies the key's pointer, not its text, so callers
// must pass a string that outlives the harness's setup.
PlayHarness WithStored(const char* key, int value) {
    return PlayHarness(
        [=](engine::Store& s, Vorlicket::PlaySceneContent&) { s.SetInt(key, value); });
}
Bg_Sound& Music() {
    return *Bg_Sound::BG_sound.Get();
}
// The music slot playing now, or -1.
int Playing() {
    // Scans upward and returns the first slot that plays; if two ever played together, only the
    // lower one would be reported.
    for (int k = 0; k < 5; ++k)
        if (Music()._audio[size_t(k)]->isPlaying()) return k;
    return -1;
}
// Frames until the playing slot changes (at most a few seconds).
int NextSlot(PlayHarness& h) {
    // Any change ends the wait, including silence: a gap of one frame between tracks returns -1
    // and fails the callers. If nothing changes within 400 frames, well beyond a one-second track,
    // the old slot comes back.
    int now = Playing();
    for (int i = 0; i < 400 && Playing() == now; ++i) h.Frames(1);
    return Playing();
}
// Opens the settings panel and presses the music switch on it.
void PressMusic(PlayHarness& h) {
    // Leaves an open panel alone, so the switch can be pressed twice in a row without returning to
    // the level. A failed ASSERT leaves only this helper; the calling test runs on.
    if (!h.engine().Find("Setting")) {
        ASSERT_TRUE(h.Click("BtnSetting"));
    }
    ASSERT_TRUE(h.Click("BtnMusic"));
}

}  // namespace

TEST(Sound, FirstRunStoresTheSwitchesOnAndMusicCycles) {
    PlayHarness h;
    for (const char* key : {"isturnOff", "muted", "isVibrateOff"}) {
        EXPECT_TRUE(h.store().HasKey(key)) << key;
        // The fallback of -1 keeps a missing key from passing as a stored 0.
        EXPECT_EQ(h.store().GetInt(key, -1), 0) << key;
    }
    EXPECT_EQ(Playing(), 0) << "track 1 starts";
    for (int expected : {1, 2, 3, 4}) EXPECT_EQ(NextSlot(h), expected);
    // The index has already wrapped round to 0 while slot 4 sounds, so it names the track to come
    // and not the one being heard.
    EXPECT_EQ(Music().indexClip, 0) << "while track 5 plays";
    EXPECT_EQ(NextSlot(h), 0) << "track 1 follows track 5";
}

TEST(Sound, SwitchingMusicOffDuringATrackReplaysItThenGoesOn) {
    PlayHarness h;
    EXPECT_EQ(NextSlot(h), 1);
    EXPECT_EQ(NextSlot(h), 2);  // track 3
    // Moves about a third of a second into the track, so that a resumed track would miss the 0.02
    // s tolerance on the start position below.
    h.Frames(20);
    PressMusic(h);
    EXPECT_EQ(Playing(), -1);
    EXPECT_EQ(h.store().GetInt("muted"), 1);
    // Longer than three of the one-second tracks, so a cycle still running behind the switch would
    // show itself.
    h.Frames(200);
    EXPECT_EQ(Playing(), -1) << "nothing plays while the music is off";
    PressMusic(h);
    EXPECT_EQ(Playing(), 2) << "track 3 again";
    EXPECT_NEAR(Music()._audio[2]->time(), 0, 0.02) << "from its start";
    EXPECT_EQ(NextSlot(h), 3) << "then track 4";
}

TEST(Sound, MusicOffAtStartWaitsForTheSwitch) {
    {
        PlayHarness h = WithStored("muted", 1);
        h.Frames(120);
        EXPECT_EQ(Playing(), -1);
        PressMusic(h);
        EXPECT_EQ(Playing(), 0);
    }
    // One game at a time: its sound components are single instances.
    PlayHarness odd = WithStored("muted", 2);
    EXPECT_FALSE(SoundMng::Soundmng->muted) << "only 1 means off";
    EXPECT_EQ(Playing(), 0);
}

// Each row plays a whole round in its own game: settings, an optional press, back, solve, next
// level. A press flips the stored value, so the row stored off and then pressed goes from 1 to 0
// and expects the effects to sound.
TEST(Sound, ASolveSoundsAndVibratesAsTheSwitchesSay) {
    struct Case {
        const char* what;
        const char* button;  // the switch: its button on the settings panel, or nullptr
        bool storedOff;      // stored off before the scene starts
        bool pressed;        // then pressed once
        bool effects, vibrates, music;
    } cases[] = {
        {"all on", nullptr, false, false, true, true, true},
        {"sound effects switched off", "BtnSound", false, true, false, true, true},
        {"sound effects stored off", "BtnSound", true, false, false, true, true},
        {"sound effects stored off and switched on", "BtnSound", true, true, true, true, true},
        {"vibration switched off", "BtnVibrate", false, true, true, false, true},
        {"music switched off", "BtnMusic", false, true, true, true, false},
    };
    const std::map<std::string, const char*> keyOf{
        {"BtnSound", "isturnOff"}, {"BtnVibrate", "isVibrateOff"}, {"BtnMusic", "muted"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::log::LogCapture log;
        // A row without a button must keep both storedOff and pressed false, because looking up a
        // null button would build a std::string from nullptr.
        PlayHarness h = c.storedOff ? WithStored(keyOf.at(c.button), 1) : PlayHarness();
        auto& device = dynamic_cast<engine::FakeDevice&>(*h.game->platform().device);
        engine::AudioSource& click = *Button_Sound::btn_sound->_audio;
        Sound_Win& win = *Sound_Win::SoundWin;
        vibration& vib = *vibration::INSvibration;

        ASSERT_TRUE(h.Click("BtnSetting"));
        if (c.pressed) {
            h.Frames(30);  // the settings button's click has ended
            ASSERT_TRUE(h.Click(c.button));
            EXPECT_EQ(h.store().GetInt(keyOf.at(c.button)), c.storedOff ? 0 : 1) << "stored";
            // The new setting already governs this click: switching the effects off is silent,
            // switching them on is heard.
            EXPECT_EQ(click.isPlaying(), c.effects) << "the switch's own click";
        }
        ASSERT_TRUE(h.Click("BtnBack"));
        h.Frames(30);
        h.Stroke(TopSide());
        ASSERT_EQ(h.mgr()._level, 2);
        EXPECT_EQ(win._audio->isPlaying(), c.effects) << "win";
        EXPECT_EQ(win._audioClap->isPlaying(), c.effects) << "clap";
        if (c.effects) {
            // The clap number is read back from the component instead of being fixed here, so
            // whichever clap was chosen passes as long as the clip matches it.
            EXPECT_EQ(win._audioClap->clip->name(), "clap" + std::to_string(win.indexclipClap));
        }
        EXPECT_EQ(device.vibrations, c.vibrates ? 1 : 0);
        // A vibration holds istrue at false for a short time. With vibration switched off it stays
        // true throughout.
        EXPECT_EQ(vib.istrue, !c.vibrates);
        // Thirteen frames are about 0.217 s, just past the 0.2 s after which istrue comes back.
        h.Frames(13);
        EXPECT_TRUE(vib.istrue) << "0.2 s after a vibration";
        EXPECT_EQ(log.Contains("Istrue"), c.vibrates);
        EXPECT_EQ(Playing() >= 0, c.music) << "music";

        // With the 13 frames above this makes 95, about 1.58 s since the solve, which is past the
        // 1.5 s delay of the next-level button.
        h.Frames(82);
        ASSERT_TRUE(h.Click("NextLv"));
        EXPECT_EQ(h.data().LevelLoad, 2) << "the next level is loaded";
        EXPECT_EQ(click.isPlaying(), c.effects) << "the next-level button's click";
    }
}

TEST(Sound, LeavingASolvedLevelStopsTheWinSoundsAndTheCelebration) {
    for (const char* button : {"BtnSetting", "BtnLevelSelection", "NextLv"}) {
        SCOPED_TRACE(button);
        PlayHarness h;
        h.Stroke(TopSide());
        h.Frames(95);  // the next-level button is up and the win sounds still play
        Sound_Win& win = *Sound_Win::SoundWin;
        // At 95 frames the 3 s sounds have over a second left, so the silence after the click
        // comes from leaving the level and not from a clip running out.
        ASSERT_TRUE(win._audio->isPlaying());
        ASSERT_TRUE(win._audioClap->isPlaying());
        ASSERT_TRUE(h.Click(button));
        EXPECT_FALSE(win._audio->isPlaying());
        EXPECT_FALSE(win._audioClap->isPlaying());
        EXPECT_EQ(h.engine().FindObjectOfType<Vorlicket::Confetti>(), nullptr);
    }
}

// The other tests play the fixture's tones; this one loads the clips from the content directory.
// The bounds catch a music file cut short, an effect that is almost empty, or one that runs to 2 s
// or more.
TEST(Sound, ShippedClipsLoadWithTheirLengths) {
    auto audio = engine::AudioSystem::CreateHeadless();
    std::string dir = app::FindContentDir() + "/Sounds/";
    for (int k = 1; k <= 5; ++k) {
        auto clip = audio->LoadClip(dir + "music" + std::to_string(k) + ".ogg");
        // Stops the test on a failed load, before length() is called through a null pointer.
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
