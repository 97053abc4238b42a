#pragma once
// AudioClip: one sound loaded from a file, shared by every source that plays it.
// Clips come from AudioSystem::LoadClip; a clip stays valid for as long as anyone holds it.
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    // Data the loading backend keeps with the clip (decoded samples); freed with the clip.
    struct BackendData {
        virtual ~BackendData() = default;
    };

    // A clip of `lengthSeconds` with no samples of its own plays silently on the engine clock.
    AudioClip(std::string name, float lengthSeconds, std::unique_ptr<BackendData> data = nullptr)
        : name_(std::move(name)), length_(lengthSeconds), data_(std::move(data)) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }  // file name without folder or extension
    float length() const { return length_; }           // seconds of playback
    BackendData* backendData() const { return data_.get(); }  // nullptr for a headless clip

private:
    std::string name_;
    float length_;
    std::unique_ptr<BackendData> data_;
};

}  // namespace engine
