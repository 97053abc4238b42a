/*
 * Resolves SDL_mixer's functions at run time through SDL's shared-object loader, so callers reach
 * them through a table of pointers. The table is all or nothing: one missing function discards it.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

// The cast takes its type from `to`, so nothing checks that `name` matches it; each pair must be
// kept right by hand.
template <class Function>
bool Bind(void* library, const char* name, Function& to) {
    to = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return to != nullptr;
}

std::optional<MixerLibrary> Load() {
    void* so = SDL_LoadObject(ML_SDL2_MIXER_LIBRARY);
    if (!so) {
        log::Warning("Could not load {} ({}); the game runs without sound", ML_SDL2_MIXER_LIBRARY,
                     SDL_GetError());
        return std::nullopt;
    }
    MixerLibrary m;
    // && stops at the first missing name, so if Mix_QuerySpec fails, nothing later is looked up
    // and SDL_GetError() below still describes that failure.
    const bool all =
        Bind(so, "Mix_Init", m.Init) && Bind(so, "Mix_Quit", m.Quit) &&
        Bind(so, "Mix_OpenAudio", m.OpenAudio) && Bind(so, "Mix_CloseAudio", m.CloseAudio) &&
        Bind(so, "Mix_QuerySpec", m.QuerySpec) &&
        Bind(so, "Mix_AllocateChannels", m.AllocateChannels) &&
        Bind(so, "Mix_LoadWAV_RW", m.LoadWAV_RW) && Bind(so, "Mix_FreeChunk", m.FreeChunk) &&
        Bind(so, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
        Bind(so, "Mix_HaltChannel", m.HaltChannel) &&
        Bind(so, "Mix_ExpireChannel", m.ExpireChannel) && Bind(so, "Mix_Pause", m.Pause) &&
        Bind(so, "Mix_Resume", m.Resume) && Bind(so, "Mix_Playing", m.Playing) &&
        Bind(so, "Mix_Volume", m.Volume) && Bind(so, "Mix_MasterVolume", m.MasterVolume);
    if (!all) {
        log::Warning("{} lacks a function the game needs ({}); the game runs without sound",
                     ML_SDL2_MIXER_LIBRARY, SDL_GetError());
        SDL_UnloadObject(so);
        return std::nullopt;
    }
    // The handle is dropped without unloading, which keeps the pointers in m valid.
    return m;
}

}  // namespace

const MixerLibrary* LoadMixerLibrary() {
    // The static's initialiser runs once even if threads race here.
    static const std::optional<MixerLibrary> library = Load();
    return library ? &*library : nullptr;
}

}  // namespace engine
