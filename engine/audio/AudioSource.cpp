/*
 * Turns a source's fields and calls into voices on an AudioSystem, held here only as ids: one for
 * the clip and one for each one-shot. Play and PlayOneShot take the system from the engine and
 * register with it, and its BeginFrame then calls Sync to push changed fields to the voices and
 * forget those that ended. The remaining methods reach that system through a weak handle, so they
 * leave it alone once it is destroyed.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"

namespace engine {

// The voice ids and the system handle keep their defaults, so stopping the copy cannot stop the
// original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      volume(other.volume),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

AudioSystem* AudioSource::System() const {
    auto system = system_.lock();
    return system ? *system : nullptr;
}

AudioSystem* AudioSource::SystemToPlay(const char* action) {
    if (!IsActiveAndEnabled()) {
        log::Warning("The audio source on '{}' is inactive and cannot {}", object().name, action);
        return nullptr;
    }
    AudioSystem* current = engine().services.audio;
    if (!current) {
        if (!warnedNoSystem_)
            log::Warning("There is no audio system; the audio source on '{}' stays silent",
                         object().name);
        warnedNoSystem_ = true;
        return nullptr;
    }
    // An id means something only to the system that issued it, so the old voices are stopped and
    // forgotten before the handle changes.
    if (System() != current) {
        StopAll();
        system_ = current->handle();
    }
    // BeginFrame drops sources that have no voices, so each play registers again; Follow ignores a
    // source it already has.
    current->Follow(this);
    return current;
}

float AudioSource::Gain(float scale) const {
    // Both factors are clamped first: volume 3 with scale 0.5 gives 0.5, not 1.
    return mute ? 0.0f : Clamp01(volume) * Clamp01(scale);
}

void AudioSource::DropReassignedVoice() {
    if (voice_ == 0 || VoicePlaysClip()) return;
    if (AudioSystem* system = System()) system->StopVoice(voice_);
    voice_ = 0;
    voiceClip_.reset();
}

void AudioSource::Play() {
    AudioSystem* system = SystemToPlay("play");
    if (!system) return;
    // Before the first Play voice_ is 0, which matches no voice and is ignored. One-shots play on.
    system->StopVoice(voice_);
    voice_ = system->StartVoice(clip, Gain(1), loop);
    voiceClip_ = voice_ ? clip : nullptr;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    DropReassignedVoice();
    if (!oneShot) return;
    AudioSystem* system = SystemToPlay("play a one-shot");
    if (!system) return;
    // The raw scale is kept beside the id so that Sync can work out the gain again from the
    // current volume and mute.
    oneShots_.push_back(
        {system->StartVoice(std::move(oneShot), Gain(volumeScale), false), volumeScale});
}

void AudioSource::Pause() {
    DropReassignedVoice();
    AudioSystem* system = System();
    if (!system) return;
    system->SetVoicePaused(voice_, true);
    for (auto& shot : oneShots_) system->SetVoicePaused(shot.id, true);
}

void AudioSource::UnPause() {
    DropReassignedVoice();
    AudioSystem* system = System();
    if (!system) return;
    system->SetVoicePaused(voice_, false);
    for (auto& shot : oneShots_) system->SetVoicePaused(shot.id, false);
}

void AudioSource::Stop() {
    StopAll();
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = System();
    return system && VoicePlaysClip() && system->IsVoiceSounding(voice_);
}

float AudioSource::time() const {
    AudioSystem* system = System();
    return system && VoicePlaysClip() ? float(system->VoicePosition(voice_)) : 0.0f;
}

void AudioSource::Sync(AudioSystem& system) {
    // A system this source has left may still follow it, and must not apply its own ids to the new
    // system's voices.
    if (System() != &system) return;
    DropReassignedVoice();
    if (voice_ && !system.IsVoiceAlive(voice_)) {
        voice_ = 0;
        voiceClip_.reset();
    }
    if (voice_) {
        system.SetVoiceGain(voice_, Gain(1));
        system.SetVoiceLoop(voice_, loop);
    }
    // Dropping ended one-shots also lets HasVoices turn false, after which the system stops
    // following the source.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !system.IsVoiceAlive(s.id); });
    for (auto& shot : oneShots_) system.SetVoiceGain(shot.id, Gain(shot.scale));
}

void AudioSource::StopAll() {
    if (AudioSystem* system = System()) {
        system->StopVoice(voice_);
        for (auto& shot : oneShots_) system->StopVoice(shot.id);
    }
    voice_ = 0;
    voiceClip_.reset();
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    StopAll();
}

void AudioSource::OnDestroy() {
    StopAll();
}

}  // namespace engine
