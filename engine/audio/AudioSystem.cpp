#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

// Frame durations are floats summed in double: a clip must end on the frame that reaches its
// length even when the sum falls a rounding error short.
constexpr double kEndSlack = 1e-6;

double Wrap(double position, double length) {
    double into = std::fmod(position, length);
    return length - into <= kEndSlack ? 0.0 : into;
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), self_(std::make_shared<AudioSystem* const>(this)) {}

AudioSystem::~AudioSystem() {
    for (auto& v : voices_) backend_->Stop(v);
    voices_.clear();
    clips_.clear();
    backend_.reset();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateHeadless() {
    return std::unique_ptr<AudioSystem>(new AudioSystem(MakeHeadlessBackend()));
}

std::unique_ptr<AudioSystem> AudioSystem::CreateDevice() {
    std::unique_ptr<AudioBackend> backend = MakeMixerBackend();
    if (!backend) backend = MakeHeadlessBackend();
    return std::unique_ptr<AudioSystem>(new AudioSystem(std::move(backend)));
}

bool AudioSystem::headless() const {
    return backend_->headless();
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end()) return found->second;
    auto clip = backend_->Load(path);
    clips_.emplace(path, clip);
    return clip;
}

// ---------------------------------------------------------------- voices

AudioVoice* AudioSystem::Find(VoiceId id) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const AudioVoice* AudioSystem::Find(VoiceId id) const {
    return const_cast<AudioSystem*>(this)->Find(id);
}

VoiceId AudioSystem::StartVoice(std::shared_ptr<AudioClip> clip, float gain, bool loop) {
    if (!clip) return 0;
    AudioVoice voice;
    voice.id = nextId_++;
    voice.clip = std::move(clip);
    voice.gain = Clamp01(gain);
    voice.loop = loop;
    backend_->Start(voice);
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
    AudioVoice* v = Find(id);
    if (!v) return;
    backend_->Stop(*v);
    voices_.erase(voices_.begin() + (v - voices_.data()));
}

void AudioSystem::SetVoicePaused(VoiceId id, bool paused) {
    AudioVoice* v = Find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    backend_->ApplyPaused(*v);
}

void AudioSystem::SetVoiceGain(VoiceId id, float gain) {
    AudioVoice* v = Find(id);
    if (!v || v->gain == Clamp01(gain)) return;
    v->gain = Clamp01(gain);
    backend_->ApplyGain(*v);
}

void AudioSystem::SetVoiceLoop(VoiceId id, bool loop) {
    AudioVoice* v = Find(id);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    backend_->ApplyLoop(*v);
}

bool AudioSystem::IsVoiceAlive(VoiceId id) const {
    const AudioVoice* v = Find(id);
    return v && (v->loop || !backend_->Finished(*v));
}

bool AudioSystem::IsVoiceSounding(VoiceId id) const {
    return IsVoiceAlive(id) && !Find(id)->paused;
}

double AudioSystem::VoicePosition(VoiceId id) const {
    return IsVoiceAlive(id) ? Find(id)->position : 0.0;
}

int AudioSystem::voiceCount() const {
    return int(
        std::count_if(voices_.begin(), voices_.end(), [&](auto& v) { return IsVoiceAlive(v.id); }));
}

// ---------------------------------------------------------------- the clock

void AudioSystem::Follow(AudioSource* source) {
    if (std::none_of(followed_.begin(), followed_.end(), [&](auto& f) { return f == source; }))
        followed_.emplace_back(source);
}

bool AudioSystem::Advance(AudioVoice& v, double seconds) {
    if (v.paused) return true;
    v.position += seconds;
    double length = double(v.clip->length());
    if (v.channel >= 0) {
        if (backend_->Finished(v)) {
            if (!v.loop) return false;
            backend_->Stop(v);  // it was started for one pass and told to loop since
            v.position = 0;
            backend_->Start(v);
        } else if (v.position >= length) {
            v.position = v.loop ? Wrap(v.position, length) : length;
        }
        return true;
    }
    if (v.position < length - kEndSlack) return true;
    if (!v.loop || length <= kEndSlack) return false;
    v.position = Wrap(v.position, length);
    return true;
}

void AudioSystem::BeginFrame(Engine& engine) {
    backend_->ApplyMasterVolume(Clamp01(volume));
    for (auto& ref : followed_)
        if (AudioSource* source = ref.Get()) source->Sync(*this);
    std::erase_if(followed_, [](auto& ref) { return !ref || !ref->HasVoices(); });

    double seconds = double(engine.time.unscaledDeltaTime);
    std::erase_if(voices_, [&](AudioVoice& v) {
        if (Advance(v, seconds)) return false;
        backend_->Stop(v);
        return true;
    });
}

}  // namespace engine
