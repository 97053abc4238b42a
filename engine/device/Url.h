#pragma once
// Which addresses the game may hand to the system, and how store addresses look on a desktop.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The address to open for `url`: http and https as given, "market://details?id=X" (also dev and
// search) as its Google Play web page. Nothing for any other scheme, a malformed address or one
// with spaces or control characters; `reason` then says why.
std::optional<std::string> DesktopAddress(std::string_view url, std::string& reason);

}  // namespace engine
