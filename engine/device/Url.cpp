/*
 * Decides whether an address may be opened and in what form, through a chain of checks that each
 * end in a reason for refusal. Characters come first, then the scheme, then the shape of the rest.
 * Web addresses pass unchanged, while store addresses are rewritten for a browser.
 */
#include "engine/device/Url.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace engine {

namespace {

// RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), compared without case.
std::optional<std::string> Scheme(std::string_view url) {
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        bool ok =
            std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return std::nullopt;
        // Lower case lets the caller compare directly: "HTTPS" matches "https".
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

}  // namespace

Result<std::string> DesktopAddress(std::string_view url) {
    // A space or control character has no place in an address, and a newline could smuggle a
    // second line into whatever reads it.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        })) {
        return Fail("it contains spaces or control characters");
    }
    std::optional<std::string> scheme = Scheme(url);
    if (!scheme) return Fail("it has no scheme");
    const bool web = *scheme == "http" || *scheme == "https";
    if (!web && *scheme != "market")
        return Fail("the scheme \"" + *scheme + "\" is not allowed (only http, https and market)");
    // Scheme yields one character for each one it reads, so its size also fits the original text;
    // the 1 skips the colon.
    std::string_view rest = url.substr(scheme->size() + 1);
    // Refusing a bare "//" also guarantees that rest.front() below has a character to read.
    if (rest.substr(0, 2) != "//" || rest.size() == 2)
        return Fail("it has nothing after the scheme");
    rest.remove_prefix(2);
    if (web) {
        if (rest.front() == '/') return Fail("it names no host");
        return std::string(url);
    }
    constexpr std::string_view play = "https://play.google.com/store/";
    for (std::string_view page : {"details?", "dev?"}) {
        if (rest.substr(0, page.size()) == page) {
            return std::string(play) + "apps/" + std::string(rest);
        }
    }
    if (rest.substr(0, 7) == "search?") return std::string(play) + std::string(rest);
    return Fail("it is not a store page this game knows");
}

}  // namespace engine
