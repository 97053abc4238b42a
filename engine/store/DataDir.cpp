/*
 * Builds the path of the data folder from the environment, falling back to one under the working
 * directory, and of the store file inside it; nothing is created on disk here.
 */
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace engine {

namespace {
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset; otherwise an empty HOME would give "/.local/share/" at
    // the root.
    return value && *value ? value : nullptr;
}
}  // namespace

std::string StoreFileIn(const std::string& dataDir) {
    return dataDir + "/" + kPrefsFileName;
}

std::string DefaultDataDir(const std::string& appFolder) {
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/" + appFolder;
    }
    if (const char* home = NonEmptyEnv("HOME"))
        return std::string(home) + "/.local/share/" + appFolder;
    std::string here = appFolder + "-data";
    log::Warning("Store: neither XDG_DATA_HOME nor HOME is set; keeping data in ./{}", here);
    return here;
}

}  // namespace engine
