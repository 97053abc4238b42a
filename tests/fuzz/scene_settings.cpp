// content/settings.json through its loader.
#include "game/SceneSettings.h"
#include "tests/fuzz/FuzzSupport.h"

// Feeds the bytes to the loader as settings.json; only a crash fails, the result goes unchecked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    fuzz::WriteFile("settings.json", data, size);
    Vorlicket::LoadSceneSettings(fuzz::Folder().string());
    return 0;
}
