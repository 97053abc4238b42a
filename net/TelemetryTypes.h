#pragma once
// The enumerations of the telemetry reports. Their declared names, not their numbers, travel on
// the wire; whether a name is lower-cased first is the report's rule, not the name function's.
#include <string>

namespace TzNetWork {

enum class LevelDifficulty { Easy = 0, Normal = 1, Hard = 2, Hell = 3, God = 4 };
enum class PassLevelStatus { Fail = 0, Pass = 1, FailAfterPassed = 2, Repass = 3 };
enum class AdsType { RewardedVideo = 0, Interstitial = 1 };
enum class FlowType { source = 0, sink = 1 };
enum class AdsStatus { Open = 0, Fail = 1, Success = 2 };

// The value's declared name ("FailAfterPassed"); a value with no name gives its number.
std::string ToString(LevelDifficulty value);
std::string ToString(PassLevelStatus value);
std::string ToString(AdsType value);
std::string ToString(FlowType value);
std::string ToString(AdsStatus value);

}  // namespace TzNetWork
