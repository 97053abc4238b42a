#pragma once
// Small sound files made at run time in a temporary folder that goes away with the object.
#include <filesystem>
#include <string>

namespace audiotest {

class SoundFiles {
public:
    SoundFiles();
    ~SoundFiles();
    SoundFiles(const SoundFiles&) = delete;
    SoundFiles& operator=(const SoundFiles&) = delete;

    // A 16-bit PCM sine of `seconds` (rounded to whole frames).
    std::string Wav(const std::string& name, double seconds, int rate = 22050, int channels = 1);
    // An Ogg Vorbis sine of `seconds` (libvorbisenc comes with SDL_mixer's development files).
    std::string Ogg(const std::string& name, double seconds, int rate = 22050);
    // A file holding exactly these bytes.
    std::string Raw(const std::string& name, const std::string& bytes);
    std::string Missing(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

}  // namespace audiotest
