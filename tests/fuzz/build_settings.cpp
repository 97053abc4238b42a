// A user's build settings file (--config) laid over the built-in defaults.
#include "app/BuildSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string path = fuzz::WriteFile("user.json", data, size);
    app::BuildSettings settings;
    if (!settings.Overlay(path))
        fuzz::Require(settings == app::BuildSettings{}, "refused: unchanged");
    app::ServerSettingsOf(settings);
    return 0;
}
