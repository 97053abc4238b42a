/*
 * Turns each telemetry call into a log message stamped with the manager's current identity values
 * and sends it, keeping no state.
 */
#include "net/LogManager.h"

#include <algorithm>
#include <cctype>

#include "net/LogMessages.h"
#include "net/NetManager.h"

namespace TzNetWork {

namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a signed
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

Identity CurrentIdentity() {
    // Reports built before NetManager::Start carry the defaults EN, 1.0 and PC.
    const NetManager& m = NetManager::Instance();
    return Identity{m.country, m.version, m.platform};
}

}  // namespace

void LogManager::LogLevel(int level, LevelDifficulty difficulty, int duration,
                          PassLevelStatus status, const std::string& where) {
    CSLevelLog(level, Lower(ToString(difficulty)), duration, Lower(ToString(status)), where,
               CurrentIdentity())
        .Send(false);
}

void LogManager::LogResource(FlowType flowType, const std::string& itemType,
                             const std::string& currency, int amount, int level) {
    CSResourceLog(ToString(flowType), Lower(itemType), "", currency, amount, level,
                  CurrentIdentity())
        .Send(false);
}

void LogManager::LogAds(AdsType type, const std::string& adWhere, int level) {
    // The empty arguments are sessionId, adId, adSource and adName.
    CSAdLog("", ToString(type), "", "", "", adWhere, level, CurrentIdentity()).Send(false);
}

}  // namespace TzNetWork
