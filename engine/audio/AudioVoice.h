#pragma once
// AudioVoice: one clip sounding on the audio system, from start until stopped or ended.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0 is no voice; ids are never reused within a system

struct AudioVoice {
    VoiceId id = 0;
    std::shared_ptr<AudioClip> clip;  // never null
    float gain = 1;                   // 0..1, before the master volume
    bool loop = false;
    bool paused = false;
    double position = 0;  // seconds into the clip, on the engine's unscaled clock
    int channel = -1;     // the output's channel; -1 while the engine clock alone drives it
};

}  // namespace engine
