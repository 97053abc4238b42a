/*
 * Tries candidate folders in a fixed order and returns the first that fits. Nothing is cached:
 * each call looks at the environment and disk again.
 */
#include "app/ContentDir.h"

#include <cstdlib>
#include <filesystem>

namespace app {

namespace {
namespace fs = std::filesystem;

bool HoldsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::exists(dir / "build.json", ec);
}
}  // namespace

std::string FindContentDir() {
    if (const char* env = std::getenv("MISSINGLINE_CONTENT"); env && *env) return env;
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // An unreadable link leaves `ec` set, which skips the walk altogether.
    for (int up = 0; !ec && up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (HoldsContent(dir / "content")) return (dir / "content").string();
        if (dir == dir.root_path()) break;
    }
    if (HoldsContent(ML_SOURCE_CONTENT_DIR)) return ML_SOURCE_CONTENT_DIR;
    return "content";
}

}  // namespace app
