/*
 * Works out a region code and a time-zone name from locale and system settings. The parsing
 * functions work on texts passed in, and the two functions at the end fetch the real variables and
 * files and hand them over. Sources are tried in a fixed order, and one that yields nothing usable
 * passes the turn to the next, down to a built-in default, so the results are never empty.
 */
#include "engine/device/Locale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Files.h"

namespace engine {

namespace {

bool AllLetters(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n";
    std::size_t first = text.find_first_not_of(space);
    // Text of nothing but blanks has to leave here: substr throws when its start is npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The part after the last "zoneinfo/", without the "posix/" or "right/" variants' folder.
std::string_view BelowZoneinfo(std::string_view path) {
    constexpr std::string_view marker = "zoneinfo/";
    std::size_t at = path.rfind(marker);
    if (at == std::string_view::npos) return {};
    std::string_view name = path.substr(at + marker.size());
    // What is left names the zone itself: "/usr/share/zoneinfo/posix/Europe/Berlin" gives
    // "Europe/Berlin".
    for (std::string_view variant : {"posix/", "right/"}) {
        if (name.substr(0, variant.size()) == variant) name.remove_prefix(variant.size());
    }
    return name;
}

}  // namespace

std::optional<std::string> RegionFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    std::string_view territory = locale.substr(underscore + 1);
    // With neither mark present, find_first_of returns npos and substr keeps everything, so
    // "DE.UTF-8" and "DE" both end as "DE".
    territory = territory.substr(0, territory.find_first_of(".@"));
    bool letters = territory.size() == 2 && AllLetters(territory);
    bool digits = territory.size() == 3 && AllDigits(territory);  // UN M.49, e.g. 419
    if (!letters && !digits) return std::nullopt;
    std::string region(territory);
    for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

std::string RegionFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // A string_view cannot be made from a null pointer, so an unset variable is skipped first.
        if (!value) continue;
        // A variable that is set but has no territory does not end the search: LC_ALL "C" with
        // LANG "de_DE.UTF-8" gives "DE".
        if (std::optional<std::string> region = RegionFromLocale(value)) return *region;
    }
    return "US";
}

std::string TimeZoneFrom(std::string_view tz, std::string_view etcTimezone,
                         std::string_view localtimeLink) {
    tz = Trim(tz);
    if (!tz.empty() && tz.front() == ':') tz.remove_prefix(1);
    if (std::string_view below = BelowZoneinfo(tz); !below.empty()) return std::string(below);
    // A plain name such as "CET" is taken as it is. An absolute path outside zoneinfo names no
    // zone and falls through to the next source.
    if (!tz.empty() && tz.front() != '/') return std::string(tz);

    std::string_view firstLine = Trim(etcTimezone.substr(0, etcTimezone.find('\n')));
    if (!firstLine.empty()) return std::string(firstLine);

    if (std::string_view below = BelowZoneinfo(localtimeLink); !below.empty()) {
        return std::string(below);
    }
    return "UTC";
}

std::string CurrentRegion() {
    return RegionFromLocaleVariables(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                     std::getenv("LANG"));
}

std::string CurrentTimeZone() {
    const char* tz = std::getenv("TZ");
    std::string etcTimezone;
    if (Result<std::string> text = ReadFile("/etc/timezone"))
        etcTimezone = text->substr(0, text->find('\n'));
    std::error_code ec;
    // The error_code overload reports a missing file, or one that is not a link, through ec
    // instead of throwing.
    std::string link = std::filesystem::read_symlink("/etc/localtime", ec).string();
    return TimeZoneFrom(tz ? tz : "", etcTimezone, ec ? "" : link);
}

}  // namespace engine
