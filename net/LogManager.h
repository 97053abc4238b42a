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
    static void LogLevel(int level, LevelDifficulty difficulty, int duration,
                         PassLevelStatus status, const std::string& where) {
        (void)level, (void)difficulty, (void)duration, (void)status, (void)where;
    }
    static void LogAds(AdsType type, const std::string& adWhere, int level) {
        (void)type, (void)adWhere, (void)level;
    }
};

}  // namespace TzNetWork
