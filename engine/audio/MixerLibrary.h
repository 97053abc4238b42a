#pragma once
// MixerLibrary: the SDL_mixer functions the mixer backend calls, loaded when a sound device first
// opens. Linked, SDL_mixer would bring its decoders' libraries (about twenty: MIDI synthesis,
// trackers, MP3, FLAC and theirs) into every launch, headless runs and tools included.
#include <SDL_mixer.h>

namespace engine {

struct MixerLibrary {
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_ExpireChannel) ExpireChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_MasterVolume) MasterVolume = nullptr;
};

// SDL_mixer, loaded by the first call on any thread and kept for the rest of the process (clips
// decoded by it may outlive every device). nullptr, after a warning naming the library, when it
// or one of its functions cannot be found; the failure is kept too, so it is logged once.
const MixerLibrary* LoadMixerLibrary();

}  // namespace engine
