#pragma once
// Encodes mono samples as an Ogg Vorbis file's bytes.
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace soundgen {

// `samples` in [-1, 1] at `rate` per second; `quality` from -0.1 (smallest) to 1. A failure when
// the encoder refuses the settings.
engine::Result<std::string> EncodeOggVorbis(const std::vector<float>& samples, int rate,
                                            float quality);

}  // namespace soundgen
