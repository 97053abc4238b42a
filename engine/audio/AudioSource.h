#pragma once
// AudioSource: a component that plays clips through its engine's audio system
// (engine.services.audio). Its fields are read when it plays and again at the start of every
// frame. Deactivating, disabling or destroying it stops everything it plays.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // copies the settings; the copy starts silent

    std::shared_ptr<AudioClip> clip;  // what Play plays; a different clip stops the current one
    bool loop = false;                // the clip starts over each time it ends
    float volume = 1;                 // 0..1
    bool mute = false;                // silences the source while playback goes on
    bool playOnAwake = false;         // plays clip each time the source becomes active and enabled

    void Play();             // plays clip from its start, restarting it when it already plays
    void Pause();            // holds the clip and the one-shots where they are
    void UnPause();          // goes on from where Pause held them
    void Stop();             // ends the clip and the one-shots; the clip's position goes back to 0
    bool isPlaying() const;  // the clip is sounding: false while paused and once it has ended
    float time() const;      // seconds into the clip; 0 when stopped or ended
    // Plays another clip once over whatever sounds, at volume * volumeScale (0..1). It leaves
    // clip and isPlaying alone and ends by itself.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId id;
        float scale;
    };

    AudioSystem* System() const;  // the system playing this source's voices, while it lives
    AudioSystem* SystemToPlay(const char* action);
    float Gain(float scale) const;
    bool VoicePlaysClip() const { return voice_ != 0 && clip == voiceClip_; }
    void DropReassignedVoice();
    void Sync(AudioSystem& system);  // brings the voices in line with the fields
    bool HasVoices() const { return voice_ != 0 || !oneShots_.empty(); }
    void StopAll();

    std::weak_ptr<AudioSystem* const> system_;
    VoiceId voice_ = 0;
    std::shared_ptr<AudioClip> voiceClip_;  // the clip voice_ plays
    std::vector<OneShot> oneShots_;
    bool warnedNoSystem_ = false;
};

}  // namespace engine
