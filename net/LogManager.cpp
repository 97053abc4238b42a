#include "net/LogManager.h"

namespace TzNetWork {

// Without a transport there is nowhere to send a report, so each one is dropped here.
void LogManager::LogLevel(int level, LevelDifficulty difficulty, int duration,
                          PassLevelStatus status, const std::string& where) {
    (void)level, (void)difficulty, (void)duration, (void)status, (void)where;
}

void LogManager::LogAds(AdsType type, const std::string& adWhere, int level) {
    (void)type, (void)adWhere, (void)level;
}

}  // namespace TzNetWork
