#pragma once
// Reads how long a sound file plays without decoding it to an audio device, so the headless
// backend knows each clip's length on a machine with no sound card.
#include <string>

namespace engine {

struct ClipFileLength {
    double seconds = 0;
    std::string error;  // empty when the file was read; otherwise why it was refused
};

// The playing length of a WAV file or an Ogg file of Vorbis or Opus sound.
ClipFileLength ReadClipFileLength(const std::string& path);

// The clip name for a file: its name without folder or extension ("sounds/tap.ogg" -> "tap").
std::string ClipNameFromPath(const std::string& path);

}  // namespace engine
