#pragma once
// Reading a whole file at once: settings, level templates, scripts, sounds and test fixtures.
#include <string>

#include "engine/core/Result.h"

namespace engine {

// Every byte of the file at `path`, exactly as stored, or why it cannot be read
// ("cannot read '<path>': <the system's reason>"). Blocks on the disk: never on a frame.
Result<std::string> ReadFile(const std::string& path);

}  // namespace engine
