/*
 * Serves an audio system without sound output: clips carry just a name and a length, and the
 * inherited empty hooks never assign a channel, so the system's clock alone moves and ends the
 * voices.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipFile.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

class HeadlessBackend final : public AudioBackend {
public:
    bool headless() const override { return true; }

    std::shared_ptr<AudioClip> Load(const std::string& path) override {
        Result<double> seconds = ReadClipFileLength(path);
        if (!seconds) {
            log::Error("Could not load the sound '{}': {}", path, seconds.error());
            return nullptr;
        }
        return std::make_shared<AudioClip>(ClipNameFromPath(path), float(*seconds));
    }
};

}  // namespace

std::unique_ptr<AudioBackend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace engine
