#pragma once
// AudioSystem: loads clips and sounds the voices of one engine's audio sources.
// The platform makes one, sets engine.services.audio to it and adds it with Engine::AddSystem.
// It must outlive the engine it serves (declare it before the Engine).
//
// Playback advances in BeginFrame by the frame's unscaled duration (time scale never slows a
// sound): a sound started during frame N has played dt(N+1) by the steps of frame N+1, and a
// clip that does not loop ends on the first frame at which its whole length has elapsed.
// The headless backend has no output, so that clock alone decides when a voice ends; on a
// device, SDL_mixer's channel decides and the clock only reports the position.
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioBackend;
class AudioSource;

class AudioSystem : public System {
public:
    static std::unique_ptr<AudioSystem> CreateHeadless();  // no device and no sound output
    // SDL_mixer on the default audio device; a headless system, after a warning, when no
    // device opens. One device system per process: a second one is headless too. The device
    // opens on a thread of its own; the first call that needs it (a clip, a voice, headless())
    // waits for it, and frames with nothing to sound do not.
    static std::unique_ptr<AudioSystem> CreateDevice();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    float volume = 1;  // master volume 0..1 over every sound, applied from the next frame on

    // The clip in a WAV or Ogg (Vorbis, Opus) file, cached by path. Reads the disk: call it
    // while a scene loads, not every frame. nullptr, after an error line naming the file,
    // when the file cannot be read; the failure is cached too, so it is logged once.
    std::shared_ptr<AudioClip> LoadClip(const std::string& path);
    bool headless() const;

    // ---- voices: what AudioSource plays through ----
    // Starts the clip from its beginning; 0 when there is no clip.
    VoiceId StartVoice(std::shared_ptr<AudioClip> clip, float gain, bool loop);
    void StopVoice(VoiceId id);  // unknown or ended ids are ignored, as below
    void SetVoicePaused(VoiceId id, bool paused);
    void SetVoiceGain(VoiceId id, float gain);  // 0..1, before the master volume
    void SetVoiceLoop(VoiceId id, bool loop);
    bool IsVoiceAlive(VoiceId id) const;     // started, neither stopped nor ended; paused counts
    bool IsVoiceSounding(VoiceId id) const;  // alive and not paused
    double VoicePosition(VoiceId id) const;  // seconds into its clip; 0 once not alive
    int voiceCount() const;                  // voices started and not yet stopped or ended

    void BeginFrame(Engine& engine) override;

    // Reads as expired once this system is destroyed, for holders of voice ids.
    std::weak_ptr<AudioSystem* const> handle() const { return self_; }

private:
    friend class AudioSource;
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    explicit AudioSystem(std::future<std::unique_ptr<AudioBackend>> opening);
    AudioBackend& Backend() const;     // waits for the device while it opens
    bool Opening() const;              // the device is still opening
    void Follow(AudioSource* source);  // its fields are re-read at each frame start
    AudioVoice* Find(VoiceId id);
    const AudioVoice* Find(VoiceId id) const;
    bool Advance(AudioVoice& voice, double seconds);  // false once the voice has ended

    mutable std::unique_ptr<AudioBackend> backend_;
    mutable std::future<std::unique_ptr<AudioBackend>> opening_;  // valid until taken
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    std::vector<AudioVoice> voices_;
    std::vector<Ref<AudioSource>> followed_;
    VoiceId nextId_ = 1;
    std::shared_ptr<AudioSystem* const> self_;
};

}  // namespace engine
