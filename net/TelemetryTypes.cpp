/*
 * Turns telemetry enumeration values into text by using each value's number as an index into a
 * table of names.
 */
#include "net/TelemetryTypes.h"

#include <cstddef>

namespace TzNetWork {

namespace {

// N is deduced from the array, so the bound follows the table: LevelDifficulty 3 gives "Hell",
// while 7 is past the five names and gives "7".
template <class Enum, std::size_t N>
std::string NameIn(const char* const (&names)[N], Enum value) {
    const auto index = static_cast<int>(value);
    if (index >= 0 && static_cast<std::size_t>(index) < N) return names[index];
    return std::to_string(index);
}

}  // namespace

std::string ToString(LevelDifficulty value) {
    // Order matters here and in the tables below: each name must sit at its enumerator's number.
    static const char* const names[] = {"Easy", "Normal", "Hard", "Hell", "God"};
    return NameIn(names, value);
}

std::string ToString(PassLevelStatus value) {
    static const char* const names[] = {"Fail", "Pass", "FailAfterPassed", "Repass"};
    return NameIn(names, value);
}

std::string ToString(AdsType value) {
    static const char* const names[] = {"RewardedVideo", "Interstitial"};
    return NameIn(names, value);
}

std::string ToString(FlowType value) {
    static const char* const names[] = {"source", "sink"};
    return NameIn(names, value);
}

std::string ToString(AdsStatus value) {
    static const char* const names[] = {"Open", "Fail", "Success"};
    return NameIn(names, value);
}

}  // namespace TzNetWork
