/*
 * Checks how the headless audio system loads clip files: it reads the length of WAV and Ogg files
 * with no device open, answers an unreadable file with null and a logged error, and remembers both
 * outcomes by path. The files are made on the spot by SoundFiles.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SoundFiles.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/log/Log.h"

using namespace engine;
using audiotest::SoundFiles;

TEST(ClipFiles, HeadlessReadsEachClipsLengthWithoutADevice) {
    SoundFiles files;
    auto audio = AudioSystem::CreateHeadless();
    ASSERT_TRUE(audio->headless());
    struct Case {
        std::string path;
        double seconds;
    };
    const Case cases[] = {
        {files.Wav("half.wav", 0.5), 0.5},
        {files.Wav("whole.wav", 1.0), 1.0},
        {files.Wav("stereo.wav", 0.25, 44100, 2), 0.25},
        {files.Ogg("half.ogg", 0.5), 0.5},
        {files.Ogg("whole.ogg", 1.0), 1.0},
        {files.Ogg("odd-rate.ogg", 0.3, 16000), 0.3},
    };
    for (const auto& c : cases) {
        auto clip = audio->LoadClip(c.path);
        ASSERT_NE(clip, nullptr) << c.path;
        EXPECT_NEAR(clip->length(), c.seconds, 1e-6) << c.path;
    }
    // The name is the file name without folder or extension, so half.wav and half.ogg share one.
    // Names are therefore not unique, while paths are.
    EXPECT_EQ(audio->LoadClip(cases[0].path)->name(), "half");
    EXPECT_EQ(audio->LoadClip(cases[3].path)->name(), "half");
}

TEST(ClipFiles, UnreadableFilesGiveNoClipAndAnErrorNamingTheFile) {
    SoundFiles files;
    std::string ogg = engine::ReadFile(files.Ogg("good.ogg", 0.5)).value();
    ASSERT_GT(ogg.size(), 200u);
    std::string opusLike = ogg;
    // Six letters replace six, so the file keeps its size and layout and only the codec's name
    // becomes unknown.
    opusLike.replace(opusLike.find("vorbis"), 6, "vorbiz");
    // The cut header gives its length, 16, because its zero bytes would end a plain string early.
    // A WAV with no samples counts as unreadable too.
    const std::string cases[] = {
        files.Missing("missing.ogg"),
        files.Raw("text.wav", "this is not a sound at all"),
        files.Raw("empty.ogg", ""),
        files.Raw("cut-header.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)),
        files.Wav("silent.wav", 0.0),
        files.Raw("cut.ogg", ogg.substr(0, ogg.size() / 2)),
        files.Raw("unknown-codec.ogg", opusLike),
        files.Raw("garbage-pages.ogg", "OggS" + std::string(60, '\x7f')),
    };
    auto audio = AudioSystem::CreateHeadless();
    for (const auto& path : cases) {
        // A new capture for each path, so an error logged for an earlier file cannot satisfy the
        // check.
        log::LogCapture capture;
        EXPECT_EQ(audio->LoadClip(path), nullptr) << path;
        EXPECT_TRUE(capture.Contains(spdlog::level::err, path)) << path;
    }
}

TEST(ClipFiles, LoadsAreCachedByPathFailuresIncluded) {
    SoundFiles files;
    auto audio = AudioSystem::CreateHeadless();
    std::string path = files.Wav("tap.wav", 0.5);
    auto first = audio->LoadClip(path);
    ASSERT_NE(first, nullptr);
    // With the file gone, only the cache can still supply the clip.
    std::filesystem::remove(path);
    EXPECT_EQ(audio->LoadClip(path), first) << "the cached clip is served without the disk";

    log::LogCapture capture;
    std::string missing = files.Missing("gone.wav");
    EXPECT_EQ(audio->LoadClip(missing), nullptr);
    // The second request is answered from the remembered failure, so it logs nothing more.
    EXPECT_EQ(audio->LoadClip(missing), nullptr);
    EXPECT_EQ(capture.Count(spdlog::level::err), 1) << "a failed file is reported once";
}
