#pragma once
// AudioBackend: where voices sound. The headless backend has no output, so the engine clock
// alone drives its voices; the mixer backend plays them on SDL_mixer channels.
#include <memory>
#include <string>

#include "engine/audio/AudioVoice.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool headless() const = 0;
    // Reads a clip for this output; nullptr after logging an error that names the file.
    virtual std::shared_ptr<AudioClip> Load(const std::string& path) = 0;

    // Output hooks, called by the system after it changed the voice's fields.
    virtual void Start(AudioVoice&) {}  // plays from the start; may set voice.channel
    virtual void Stop(AudioVoice&) {}   // silences it and gives back its channel
    virtual void ApplyPaused(AudioVoice&) {}
    virtual void ApplyGain(AudioVoice&) {}
    virtual void ApplyLoop(AudioVoice&) {}
    virtual void ApplyMasterVolume(float) {}  // 0..1
    // True once the output has played a voice with a channel to its end.
    virtual bool Finished(const AudioVoice&) const { return false; }
};

std::unique_ptr<AudioBackend> MakeHeadlessBackend();
// SDL_mixer drives one device per process: false, after a warning, when another audio system
// holds it. A claim is given back when the device fails to open or its backend is destroyed.
bool ClaimMixerDevice();
// SDL_mixer on the default audio device, once claimed; nullptr after a warning when no device
// opens. Any thread may open it (the audio system uses one of its own).
std::unique_ptr<AudioBackend> OpenClaimedMixerDevice();
// SDL keeps data (its error text) for each thread that calls it and frees it only for threads it
// started itself: a thread of ours that opened the device calls this before it ends.
void EndMixerThread();

}  // namespace engine
