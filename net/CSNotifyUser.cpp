/*
 * Builds the user notification from seven optional texts and gives its class name for the log.
 */
#include "net/CSNotifyUser.h"

#include <stdexcept>
#include <utility>

#include "net/JsonText.h"

// The base constructor runs first, so clientTime is stamped before these texts are stored. A text
// without a value is kept that way and becomes "" only on the wire.
CSNotifyUser::CSNotifyUser(TzNetWork::OptionalText _request_id, TzNetWork::OptionalText _player_id,
                           TzNetWork::OptionalText _player_name, TzNetWork::OptionalText _version,
                           TzNetWork::OptionalText _platform, TzNetWork::OptionalText _country,
                           TzNetWork::OptionalText _timezone)
    : request_id(std::move(_request_id)),
      player_id(std::move(_player_id)),
      player_name(std::move(_player_name)),
      version(std::move(_version)),
      platform(std::move(_platform)),
      country(std::move(_country)),
      timezone(std::move(_timezone)) {}

std::string CSNotifyUser::GetEvent() const {
    throw std::logic_error("CSNotifyUser.GetEvent is not implemented");
}
std::string CSNotifyUser::TypeName() const {
    return "CSNotifyUser";
}
