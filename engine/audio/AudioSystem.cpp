/*
 * Keeps the list of sounding voices and drives them through a backend, either headless or a sound
 * device. Calls on a voice id change the voice's fields first and then invoke the matching backend
 * hook, which reads them. Each BeginFrame syncs the followed sources, advances the voices and
 * removes those that ended. For a device the backend arrives through a future that Backend()
 * redeems on first use, so the methods reach it through that call.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

// Frame durations are floats summed in double: a clip must end on the frame that reaches its
// length even when the sum falls a rounding error short.
constexpr double kEndSlack = 1e-6;

// The remainder after whole passes: 2.5 s into a 1 s clip gives 0.5. A remainder within the slack
// of the end, such as 0.9999999, counts as a new pass and gives 0.
double Wrap(double position, double length) {
    double into = std::fmod(position, length);
    return length - into <= kEndSlack ? 0.0 : into;
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), self_(std::make_shared<AudioSystem* const>(this)) {}

AudioSystem::AudioSystem(std::future<std::unique_ptr<AudioBackend>> opening)
    : opening_(std::move(opening)), self_(std::make_shared<AudioSystem* const>(this)) {}

AudioSystem::~AudioSystem() {
    // This waits for a device that is still opening. Voices and cached clips are then released
    // before the backend, so samples held only by them are freed while the output is still open.
    AudioBackend& backend = Backend();
    for (auto& v : voices_) backend.Stop(v);
    voices_.clear();
    clips_.clear();
    backend_.reset();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateHeadless() {
    return std::unique_ptr<AudioSystem>(new AudioSystem(MakeHeadlessBackend()));
}

// Opening a sound device probes the system's sound servers and cards, which takes tens of
// milliseconds (more with no card), so it runs on a thread of its own while the game starts;
// the system waits for it only when it first needs the device.
std::unique_ptr<AudioSystem> AudioSystem::CreateDevice() {
    // Claiming before the thread starts tells a second system at once that it must be headless.
    if (!ClaimMixerDevice()) return CreateHeadless();
    auto opening = std::async(std::launch::async, []() -> std::unique_ptr<AudioBackend> {
        std::unique_ptr<AudioBackend> backend = OpenClaimedMixerDevice();
        EndMixerThread();
        // A failed opening yields a headless backend, so Backend() can dereference the result
        // without a null check.
        return backend ? std::move(backend) : MakeHeadlessBackend();
    });
    return std::unique_ptr<AudioSystem>(new AudioSystem(std::move(opening)));
}

AudioBackend& AudioSystem::Backend() const {
    // get() leaves the future invalid, so the backend is taken once and later calls go straight to
    // it.
    if (opening_.valid()) backend_ = opening_.get();
    return *backend_;
}

bool AudioSystem::Opening() const {
    // valid() must come first: waiting on a future whose result was already taken is undefined.
    return opening_.valid() &&
           opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

bool AudioSystem::headless() const {
    return Backend().headless();
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
    auto found = clips_.find(path);
    if (found != clips_.end()) return found->second;
    auto clip = Backend().Load(path);
    clips_.emplace(path, clip);
    return clip;
}

// ---------------------------------------------------------------- voices

AudioVoice* AudioSystem::Find(VoiceId id) {
    // The result points into voices_, so it holds only until a voice is added or removed.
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
    // The backend may set the channel on this local voice; the move below carries it into the
    // list.
    Backend().Start(voice);
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
    AudioVoice* v = Find(id);
    if (!v) return;
    // The backend needs the voice's channel to silence it, so this precedes the erase.
    Backend().Stop(*v);
    voices_.erase(voices_.begin() + (v - voices_.data()));
}

void AudioSystem::SetVoicePaused(VoiceId id, bool paused) {
    AudioVoice* v = Find(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    Backend().ApplyPaused(*v);
}

void AudioSystem::SetVoiceGain(VoiceId id, float gain) {
    AudioVoice* v = Find(id);
    // The stored gain is clamped, so the clamped value is compared; otherwise a request of 1.5 on
    // a voice at 1 would reach the backend on every call.
    if (!v || v->gain == Clamp01(gain)) return;
    v->gain = Clamp01(gain);
    Backend().ApplyGain(*v);
}

void AudioSystem::SetVoiceLoop(VoiceId id, bool loop) {
    AudioVoice* v = Find(id);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    Backend().ApplyLoop(*v);
}

bool AudioSystem::IsVoiceAlive(VoiceId id) const {
    const AudioVoice* v = Find(id);
    // A voice told to loop after a single-pass start stays alive when its channel finishes,
    // because Advance will restart it.
    return v && (v->loop || !Backend().Finished(*v));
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
        if (Backend().Finished(v)) {
            if (!v.loop) return false;
            Backend().Stop(v);  // it was started for one pass and told to loop since
            v.position = 0;
            // Start may pick another channel. If it gets none, the channel stays -1 and the voice
            // goes on silently by the clock.
            Backend().Start(v);
        } else if (v.position >= length) {
            // The output is still playing, so the clock only reports: a looping position wraps,
            // and any other waits at the clip's length.
            v.position = v.loop ? Wrap(v.position, length) : length;
        }
        return true;
    }
    if (v.position < length - kEndSlack) return true;
    // A looping clip with practically no length ends here, since Wrap would divide by zero.
    // Otherwise, with a length of 1 s, reaching 1.05 ends a single pass and puts a loop at 0.05.
    if (!v.loop || length <= kEndSlack) return false;
    v.position = Wrap(v.position, length);
    return true;
}

void AudioSystem::BeginFrame(Engine& engine) {
    // Nothing sounds yet: a frame does not wait for the device still opening.
    if (Opening() && voices_.empty() && followed_.empty()) return;
    Backend().ApplyMasterVolume(Clamp01(volume));
    // Syncing comes before advancing, so a loop flag set since the last frame still saves a voice
    // that would end in this one.
    for (auto& ref : followed_)
        if (AudioSource* source = ref.Get()) source->Sync(*this);
    std::erase_if(followed_, [](auto& ref) { return !ref || !ref->HasVoices(); });

    double seconds = double(engine.time.unscaledDeltaTime);
    std::erase_if(voices_, [&](AudioVoice& v) {
        if (Advance(v, seconds)) return false;
        // The channel is given back before the voice leaves the list. Its source finds the id dead
        // at its next Sync.
        Backend().Stop(v);
        return true;
    });
}

}  // namespace engine
