#include "app/ContentDir.h"

#include <cstdlib>
#include <filesystem>

namespace app {

std::string FindContentDir() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("MISSINGLINE_CONTENT"); env && *env) return env;
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (int up = 0; !ec && up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        fs::path candidate = dir / "content";
        if (fs::exists(candidate / "build.json", ec)) return candidate.string();
        if (dir == dir.root_path()) break;
    }
    return "content";
}

}  // namespace app
