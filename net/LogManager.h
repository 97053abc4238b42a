#pragma once
// Telemetry reports to the logging server, fire and forget: each call builds its message with
// NetManager's identity values of the moment and posts it to the logging endpoint.
#include <string>

#include "net/TelemetryTypes.h"

namespace TzNetWork {

class LogManager {
public:
    // A level report: the difficulty and status names travel lower-cased.
    static void LogLevel(int level, LevelDifficulty difficulty, int duration,
                         PassLevelStatus status, const std::string& where);
    // A resource report: the flow type name as declared, the item type lower-cased.
    static void LogResource(FlowType flowType, const std::string& itemType,
                            const std::string& currency, int amount, int level);
    // An ad report: the type name as declared, at the placement `adWhere`.
    static void LogAds(AdsType type, const std::string& adWhere, int level);
};

}  // namespace TzNetWork
