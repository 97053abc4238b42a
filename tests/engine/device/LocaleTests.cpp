/*
 * Checks how a region code and a time zone name are picked out of locale and zone text. The
 * functions under test get their inputs as arguments, so the results don't depend on the machine's
 * own settings. Table rows pair inputs with the wanted answer.
 */
#include "engine/device/Locale.h"

#include <gtest/gtest.h>

using engine::RegionFromLocale;
using engine::RegionFromLocaleVariables;
using engine::TimeZoneFrom;

TEST(Locale, RegionFromLocaleName) {
    struct Case {
        const char* locale;
        std::optional<std::string> region;
    };
    // A region is two letters after the underscore, given back in upper case (fr_ca gives CA), or
    // three digits (419). Three letters, or a digit with a letter as in en_1X, give none.
    const Case cases[] = {
        {"de_DE.UTF-8", "DE"},   {"en_GB", "GB"},         {"sr_RS@latin", "RS"},
        {"es_419.UTF-8", "419"}, {"fr_ca", "CA"},         {"C", std::nullopt},
        {"", std::nullopt},      {"POSIX", std::nullopt}, {"C.UTF-8", std::nullopt},
        {"en", std::nullopt},    {"en_", std::nullopt},   {"en_USA", std::nullopt},
        {"en_1X", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RegionFromLocale(c.locale), c.region) << c.locale;
}

TEST(Locale, RegionComesFromTheFirstVariableThatNamesOne) {
    EXPECT_EQ(RegionFromLocaleVariables("fr_FR.UTF-8", "de_DE", "en_GB"), "FR");
    EXPECT_EQ(RegionFromLocaleVariables(nullptr, "de_DE", "en_GB"), "DE");
    EXPECT_EQ(RegionFromLocaleVariables("", nullptr, "en_GB.UTF-8"), "GB");
    EXPECT_EQ(RegionFromLocaleVariables("C", "POSIX", "ja_JP"), "JP");
    // With no region in any variable the answer falls back to US.
    EXPECT_EQ(RegionFromLocaleVariables("C.UTF-8", nullptr, nullptr), "US");
    EXPECT_EQ(RegionFromLocaleVariables(nullptr, nullptr, nullptr), "US");
}

TEST(Locale, TimeZoneFromTzThenEtcTimezoneThenLocaltimeLink) {
    struct Case {
        const char* tz;
        const char* etcTimezone;
        const char* link;
        const char* expected;
    };
    // TZ wins, then the trimmed first line of the timezone text, then the link, then UTC. Paths
    // are cut after zoneinfo/, and a posix/ folder there is dropped too. A TZ path without
    // zoneinfo falls through to the next source.
    const Case cases[] = {
        {"Europe/Berlin", "Asia/Tokyo\n", "/usr/share/zoneinfo/UTC", "Europe/Berlin"},
        {":America/New_York", "", "", "America/New_York"},
        {":/usr/share/zoneinfo/Asia/Kolkata", "", "", "Asia/Kolkata"},
        {"", "Asia/Tokyo\n", "/usr/share/zoneinfo/UTC", "Asia/Tokyo"},
        {"", "  Europe/Paris \nignored\n", "", "Europe/Paris"},
        {"", "", "../usr/share/zoneinfo/Australia/Sydney", "Australia/Sydney"},
        {"", "", "/usr/share/zoneinfo/posix/Europe/Rome", "Europe/Rome"},
        {"/some/file/without/zones", "", "/etc/zoneinfo/Africa/Cairo", "Africa/Cairo"},
        {"", "\n", "/not/a/zone/link", "UTC"},
        {"", "", "", "UTC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeZoneFrom(c.tz, c.etcTimezone, c.link), c.expected)
            << "TZ=" << c.tz << " timezone=" << c.etcTimezone << " link=" << c.link;
    }
}
