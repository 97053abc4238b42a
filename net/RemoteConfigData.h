#pragma once
// The remote configuration record as the configuration server sends it and the store keeps it.
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Result.h"
#include "net/Fields.h"

// The settings, in declared order (the order of the stored text), with a new record's values.
struct DataRemote {
    int indexShowAds = 1;
    int Rate_indexShow = 10;
    int Rate_levelStartShow = 10;
    bool Push_Adr_isOpenShow = false;
    std::string Push_Adr_linkGame;
    std::string Push_Adr_linkIcon;
    std::string Push_Adr_nameGame;
    bool Push_Ios_isOpenShow = false;
    std::string Push_Ios_linkGame;
    std::string Push_Ios_linkIcon;
    std::string Push_Ios_nameGame;
    int Push_indexShow = 20;
    int Push_levelStartShow = 15;
    int Ads_TimeAutoShow = 0;
    int Ads_LevelStartAds = 1;
    int Ads_IndexShowAds = 1;
    float version_Adr = 0.4f;
    float version_IOS = 0.1f;
    int indexLoadLevelGroup = 0;

    static constexpr auto fields =
        std::tuple{TzNetWork::Field{"indexShowAds", &DataRemote::indexShowAds},
                   TzNetWork::Field{"Rate_indexShow", &DataRemote::Rate_indexShow},
                   TzNetWork::Field{"Rate_levelStartShow", &DataRemote::Rate_levelStartShow},
                   TzNetWork::Field{"Push_Adr_isOpenShow", &DataRemote::Push_Adr_isOpenShow},
                   TzNetWork::Field{"Push_Adr_linkGame", &DataRemote::Push_Adr_linkGame},
                   TzNetWork::Field{"Push_Adr_linkIcon", &DataRemote::Push_Adr_linkIcon},
                   TzNetWork::Field{"Push_Adr_nameGame", &DataRemote::Push_Adr_nameGame},
                   TzNetWork::Field{"Push_Ios_isOpenShow", &DataRemote::Push_Ios_isOpenShow},
                   TzNetWork::Field{"Push_Ios_linkGame", &DataRemote::Push_Ios_linkGame},
                   TzNetWork::Field{"Push_Ios_linkIcon", &DataRemote::Push_Ios_linkIcon},
                   TzNetWork::Field{"Push_Ios_nameGame", &DataRemote::Push_Ios_nameGame},
                   TzNetWork::Field{"Push_indexShow", &DataRemote::Push_indexShow},
                   TzNetWork::Field{"Push_levelStartShow", &DataRemote::Push_levelStartShow},
                   TzNetWork::Field{"Ads_TimeAutoShow", &DataRemote::Ads_TimeAutoShow},
                   TzNetWork::Field{"Ads_LevelStartAds", &DataRemote::Ads_LevelStartAds},
                   TzNetWork::Field{"Ads_IndexShowAds", &DataRemote::Ads_IndexShowAds},
                   TzNetWork::Field{"version_Adr", &DataRemote::version_Adr},
                   TzNetWork::Field{"version_IOS", &DataRemote::version_IOS},
                   TzNetWork::Field{"indexLoadLevelGroup", &DataRemote::indexLoadLevelGroup}};

    bool operator==(const DataRemote&) const = default;
};

struct RemoteConfigData {
    std::optional<std::string> code;  // the server's status code; stored, never examined
    std::optional<std::string> msg;   // the server's message; stored, never examined
    DataRemote data;

    static constexpr auto fields = std::tuple{TzNetWork::Field{"code", &RemoteConfigData::code},
                                              TzNetWork::Field{"msg", &RemoteConfigData::msg},
                                              TzNetWork::Field{"data", &RemoteConfigData::data}};

    bool operator==(const RemoteConfigData&) const = default;
};

// The record in a JSON text: members matched to fields by exact name, unknown members ignored,
// missing ones at a new record's values. A member of the wrong JSON type or out of its field's
// range keeps the field's value, with a warning naming the member. Fails when the text is not a
// JSON object.
engine::Result<RemoteConfigData> ParseRemoteConfigData(const std::string& text);
// The stored form: one compact JSON object, members in declared order, a text with no value as
// "", a float in the shortest form that reads back to the same float.
std::string ToJsonText(const RemoteConfigData& record);
