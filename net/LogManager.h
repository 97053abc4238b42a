#pragma once
// Telemetry reports to the logging server. The transport arrives with the network layer; until
// then the reports are dropped.
#include <string>

namespace TzNetWork {

enum class LevelDifficulty { Easy = 0 };
enum class PassLevelStatus { Fail = 0, Pass = 1 };
enum class AdsType { RewardedVideo = 0, Interstitial = 1 };

class LogManager {
public:
    // Reports a finished level: its number, difficulty, seconds played and outcome at `where`.
    static void LogLevel(int level, LevelDifficulty difficulty, int duration,
                         PassLevelStatus status, const std::string& where);
    // Reports an ad of `type` shown at the placement `adWhere` to the player at `level`.
    static void LogAds(AdsType type, const std::string& adWhere, int level);
};

}  // namespace TzNetWork
