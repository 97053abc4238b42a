#pragma once
// The user notification: the client introduces itself to the configuration API server.
#include <string>
#include <tuple>

#include "net/FieldMessage.h"

class CSNotifyUser : public TzNetWork::FieldMessage<CSNotifyUser> {
public:
    TzNetWork::OptionalText request_id;   // the clock stamp's digits, then the device identifier
    TzNetWork::OptionalText player_id;    // the device identifier
    TzNetWork::OptionalText player_name;  // the device identifier
    TzNetWork::OptionalText version;      // the app's version text
    TzNetWork::OptionalText platform;
    TzNetWork::OptionalText country;   // the region name
    TzNetWork::OptionalText timezone;  // the standard name of the device's time zone

    static constexpr auto fields = std::tuple_cat(
        CSMessage::fields, std::tuple{TzNetWork::Field{"request_id", &CSNotifyUser::request_id},
                                      TzNetWork::Field{"player_id", &CSNotifyUser::player_id},
                                      TzNetWork::Field{"player_name", &CSNotifyUser::player_name},
                                      TzNetWork::Field{"version", &CSNotifyUser::version},
                                      TzNetWork::Field{"platform", &CSNotifyUser::platform},
                                      TzNetWork::Field{"country", &CSNotifyUser::country},
                                      TzNetWork::Field{"timezone", &CSNotifyUser::timezone}});

    CSNotifyUser(TzNetWork::OptionalText _request_id, TzNetWork::OptionalText _player_id,
                 TzNetWork::OptionalText _player_name, TzNetWork::OptionalText _version,
                 TzNetWork::OptionalText _platform, TzNetWork::OptionalText _country,
                 TzNetWork::OptionalText _timezone);

    // The protocol has no event name for it: throws std::logic_error.
    std::string GetEvent() const override;
    std::string TypeName() const override;
};
