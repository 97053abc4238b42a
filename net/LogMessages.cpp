/*
 * Builds the telemetry messages and gives each its event name and type name. A constructor only
 * moves its arguments and copies the identity values into the message; the field lists in the
 * header then decide what is written. Nothing is checked or lower-cased here, so callers hand over
 * the text in its final form.
 */
#include "net/LogMessages.h"

#include <utility>

#include "net/CoreEvents.h"
#include "net/JsonText.h"

namespace TzNetWork {

CSLevelLog::CSLevelLog() = default;

// The identity strings are copied, so the message keeps the values of its construction even if
// NetManager's change before it is written.
CSLevelLog::CSLevelLog(int _level, OptionalText _difficulty, int _duration, OptionalText _status,
                       OptionalText _where, const Identity& identity)
    : level(_level),
      difficulty(std::move(_difficulty)),
      duration(_duration),
      status(std::move(_status)),
      where(std::move(_where)),
      country(identity.country),
      version(identity.version),
      platform(identity.platform) {}

std::string CSLevelLog::GetEvent() const {
    return CoreEvents::CS_LEVEL_LOG;
}
std::string CSLevelLog::TypeName() const {
    // NetManager::Send logs this name as a diagnostic line. It is written by hand, so renaming the
    // class does not change it.
    return "TzNetWork.CSLevelLog";
}
// Four neighbouring texts share one type, so swapped arguments still compile and land under the
// wrong member names.
CSResourceLog::CSResourceLog(OptionalText _flowType, OptionalText _itemType, OptionalText _itemId,
                             OptionalText _currency, int _amount, int _level,
                             const Identity& identity)
    : flowType(std::move(_flowType)),
      itemType(std::move(_itemType)),
      itemId(std::move(_itemId)),
      currency(std::move(_currency)),
      amount(_amount),
      level(_level),
      country(identity.country),
      version(identity.version),
      platform(identity.platform) {}

std::string CSResourceLog::GetEvent() const {
    return CoreEvents::CS_RESOURCE_LOG;
}
std::string CSResourceLog::TypeName() const {
    return "TzNetWork.CSResourceLog";
}
CSAdLog::CSAdLog(OptionalText _sessionId, OptionalText _type, OptionalText _adId,
                 OptionalText _adSource, OptionalText _adName, OptionalText _adWhere, int _level,
                 const Identity& identity)
    : sessionId(std::move(_sessionId)),
      type(std::move(_type)),
      adId(std::move(_adId)),
      adSource(std::move(_adSource)),
      adName(std::move(_adName)),
      adWhere(std::move(_adWhere)),
      level(_level),
      country(identity.country),
      version(identity.version),
      platform(identity.platform) {}

std::string CSAdLog::GetEvent() const {
    return CoreEvents::CS_AD_LOG;
}
std::string CSAdLog::TypeName() const {
    return "TzNetWork.CSAdLog";
}
// Takes no Identity: this message has no country, version or platform member.
CSLoadGameLog::CSLoadGameLog(std::int64_t _timeLoadGame, int _level)
    : timeLoadGame(_timeLoadGame), level(_level) {}

std::string CSLoadGameLog::GetEvent() const {
    return CoreEvents::CS_LOAD_GAME_LOG;
}
std::string CSLoadGameLog::TypeName() const {
    return "TzNetWork.CSLoadGameLog";
}
CSUpdateAdLog::CSUpdateAdLog(OptionalText _sessionId, OptionalText _status)
    : sessionId(std::move(_sessionId)), status(std::move(_status)) {}

std::string CSUpdateAdLog::GetEvent() const {
    return CoreEvents::CS_UPDATE_AD_LOG;
}
std::string CSUpdateAdLog::TypeName() const {
    return "TzNetWork.CSUpdateAdLog";
}
}  // namespace TzNetWork
