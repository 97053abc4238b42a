#pragma once
// Which addresses the game may hand to the system, and how store addresses look on a desktop.
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// The address to open for `url`: http and https as given, "market://details?id=X" (also dev and
// search) as its Google Play web page. Nothing for any other scheme, a malformed address or one
// with spaces or control characters: the failure says why.
Result<std::string> DesktopAddress(std::string_view url);

}  // namespace engine
