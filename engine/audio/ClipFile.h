#pragma once
// Reads how long a sound file plays without decoding it to an audio device, so the headless
// backend knows each clip's length on a machine with no sound card.
#include <string>

#include "engine/core/Result.h"

namespace engine {

// The playing length in seconds of a WAV file or an Ogg file of Vorbis or Opus sound, or why the
// file was refused.
Result<double> ReadClipFileLength(const std::string& path);

// The clip name for a file: its name without folder or extension ("sounds/tap.ogg" -> "tap").
std::string ClipNameFromPath(const std::string& path);

}  // namespace engine
