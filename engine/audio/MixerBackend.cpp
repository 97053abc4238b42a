#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipFile.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
// SDL_mixer drives one device per process. It is claimed on the thread that creates the audio
// system, opened on the opening thread and given back when the backend closes it.
std::atomic<bool> deviceInUse = false;
// A clip decoded for an earlier device may not match this one's format.
std::atomic<int> deviceGeneration = 0;

struct MixerClip final : AudioClip::BackendData {
    MixerClip(const MixerLibrary& m, Mix_Chunk* c, int g) : mix(m), chunk(c), generation(g) {}
    ~MixerClip() override { mix.FreeChunk(chunk); }  // halts any channel still playing it
    MixerClip(const MixerClip&) = delete;
    MixerClip& operator=(const MixerClip&) = delete;
    const MixerLibrary& mix;
    Mix_Chunk* chunk;
    int generation;
};

int MixVolume(float gain) {
    return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * float(MIX_MAX_VOLUME)));
}

class MixerBackend final : public AudioBackend {
public:
    explicit MixerBackend(const MixerLibrary& mix)
        : mix_(mix), owners_(size_t(mix.AllocateChannels(kFirstChannels)), 0) {
        looped_.resize(owners_.size(), false);
        mix_.QuerySpec(&rate_, &format_, &outputChannels_);
        generation_ = ++deviceGeneration;
        deviceInUse = true;
        log::Info("Audio device open: {} Hz, {} output channels, {} mixer channels", rate_,
                  outputChannels_, owners_.size());
    }
    ~MixerBackend() override {
        mix_.HaltChannel(-1);
        mix_.CloseAudio();
        mix_.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceInUse.store(false);
    }
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    bool headless() const override { return false; }

    std::shared_ptr<AudioClip> Load(const std::string& path) override {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            log::Error("Could not load the sound '{}': there is no such file", path);
            return nullptr;
        }
        Mix_Chunk* chunk = mix_.LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!chunk) {
            log::Error("Could not load the sound '{}': {}", path, SDL_GetError());
            return nullptr;
        }
        auto frameBytes = Uint32(SDL_AUDIO_BITSIZE(format_) / 8 * outputChannels_);
        Uint32 frames = frameBytes ? chunk->alen / frameBytes : 0;
        if (frames == 0 || rate_ <= 0) {
            mix_.FreeChunk(chunk);
            log::Error("Could not load the sound '{}': it holds no samples", path);
            return nullptr;
        }
        return std::make_shared<AudioClip>(ClipNameFromPath(path),
                                           float(double(frames) / double(rate_)),
                                           std::make_unique<MixerClip>(mix_, chunk, generation_));
    }

    void Start(AudioVoice& v) override {
        auto* data = dynamic_cast<MixerClip*>(v.clip->backendData());
        if (!data || data->generation != generation_) return;  // not ours: silent, on the clock
        int channel = FreeChannel();
        if (channel < 0) {
            log::Warning("No free mixer channel for '{}'; it plays silently", v.clip->name());
            return;
        }
        mix_.Volume(channel, MixVolume(v.gain));
        if (mix_.PlayChannelTimed(channel, data->chunk, v.loop ? -1 : 0, -1) < 0) {
            log::Warning("Could not play '{}': {}; it plays silently", v.clip->name(),
                         SDL_GetError());
            return;
        }
        owners_[size_t(channel)] = v.id;
        looped_[size_t(channel)] = v.loop;
        v.channel = channel;
    }

    void Stop(AudioVoice& v) override {
        if (v.channel < 0) return;
        mix_.HaltChannel(v.channel);
        owners_[size_t(v.channel)] = 0;
        v.channel = -1;
    }

    void ApplyPaused(AudioVoice& v) override {
        if (v.channel < 0) return;
        if (v.paused)
            mix_.Pause(v.channel);
        else
            mix_.Resume(v.channel);
    }

    void ApplyGain(AudioVoice& v) override {
        if (v.channel >= 0) mix_.Volume(v.channel, MixVolume(v.gain));
    }

    // A channel's loop count is fixed when it starts: a looping channel told to stop looping
    // expires at the end of its current pass; a single pass told to loop is restarted by the
    // system when it finishes.
    void ApplyLoop(AudioVoice& v) override {
        if (v.channel < 0) return;
        if (v.loop) {
            mix_.ExpireChannel(v.channel, 0);
        } else if (looped_[size_t(v.channel)]) {
            double left = double(v.clip->length()) - v.position;
            mix_.ExpireChannel(v.channel, std::max(1, int(std::lround(left * 1000))));
        }
    }

    void ApplyMasterVolume(float volume) override {
        int mix = MixVolume(volume);
        if (mix == master_) return;
        mix_.MasterVolume(mix);
        master_ = mix;
    }

    bool Finished(const AudioVoice& v) const override {
        return v.channel >= 0 && mix_.Playing(v.channel) == 0;
    }

private:
    // Channels grow by doubling, so a burst of one-shots never waits for a free one.
    int FreeChannel() {
        for (size_t i = 0; i < owners_.size(); ++i)
            if (owners_[i] == 0 && mix_.Playing(int(i)) == 0) return int(i);
        int had = int(owners_.size());
        int now = mix_.AllocateChannels(had * 2);
        if (now <= had) return -1;
        owners_.resize(size_t(now), 0);
        looped_.resize(size_t(now), false);
        return had;
    }

    const MixerLibrary& mix_;
    std::vector<VoiceId> owners_;  // per mixer channel; 0 when free
    std::vector<bool> looped_;     // per mixer channel: started with endless loops
    int rate_ = 0;
    Uint16 format_ = 0;
    int outputChannels_ = 0;
    int master_ = MIX_MAX_VOLUME;
    int generation_ = 0;
};

}  // namespace

bool ClaimMixerDevice() {
    if (deviceInUse.exchange(true)) {
        log::Warning(
            "The audio device is already in use by another audio system; "
            "this one runs without sound");
        return false;
    }
    return true;
}

void EndMixerThread() {
    SDL_TLSCleanup();
}

std::unique_ptr<AudioBackend> OpenClaimedMixerDevice() {
    const MixerLibrary* mix = LoadMixerLibrary();
    if (!mix) {
        deviceInUse.store(false);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning("No audio device ({}); the game runs without sound", SDL_GetError());
        deviceInUse.store(false);
        return nullptr;
    }
    if ((mix->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log::Warning("Ogg sounds cannot be decoded: {}", SDL_GetError());
    if (mix->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Warning("Could not open the audio device ({}); the game runs without sound",
                     SDL_GetError());
        mix->Quit();
        // SDL's audio stays started: stopping it joins its device-watch thread, which sleeps
        // in steps of 100 ms, and the process ends it anyway. A later system starts from it.
        deviceInUse.store(false);
        return nullptr;
    }
    return std::make_unique<MixerBackend>(*mix);
}

}  // namespace engine
