#pragma once
// Region and time-zone names from the process environment and the system's settings. The pure
// functions take the raw texts so every case can be tested; Current* read the real ones.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The territory of a locale name, upper case: "de_DE.UTF-8" gives "DE", "sr_RS@latin" "RS",
// "es_419" "419"; nothing for "C", "POSIX", "en" or "".
std::optional<std::string> RegionFromLocale(std::string_view locale);

// The region of the first of LC_ALL, LC_MESSAGES, LANG (any may be null) that names one; "US".
std::string RegionFromLocaleVariables(const char* lcAll, const char* lcMessages, const char* lang);

// The time-zone name from the TZ variable (":Europe/Berlin" and zoneinfo paths accepted), else the
// first line of /etc/timezone, else the /etc/localtime link target below "zoneinfo/"; "UTC".
std::string TimeZoneFrom(std::string_view tz, std::string_view etcTimezone,
                         std::string_view localtimeLink);

std::string CurrentRegion();    // from this process's environment
std::string CurrentTimeZone();  // reads TZ, /etc/timezone and /etc/localtime
}  // namespace engine
