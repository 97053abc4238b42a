#include "net/SenderDiagnostics.h"

namespace TzNetWork {

bool IsSenderDiagnostic(std::string_view text) {
    if (text.starts_with("<color=#0092cc>")) return true;
    // "{url}: {error}": an address (or nothing, for the empty endpoint) never holds a space,
    // while the game's own warnings are sentences.
    const std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos) return false;
    const std::string_view url = text.substr(0, colon);
    if (url.find(' ') != std::string_view::npos) return false;
    return url.empty() || url.starts_with('/') || url.find("://") != std::string_view::npos;
}

}  // namespace TzNetWork
