#pragma once
// The remote configuration record as the configuration server sends it and the store keeps it.
#include <optional>
#include <string>

#include "engine/core/Result.h"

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
};

struct RemoteConfigData {
    std::optional<std::string> code;  // the server's status code; stored, never examined
    std::optional<std::string> msg;   // the server's message; stored, never examined
    DataRemote data;
};

// The record in a JSON text: members matched to fields by exact name, unknown members ignored,
// missing ones at a new record's values. A member of the wrong JSON type or out of its field's
// range keeps the field's value, with a warning naming the member. Fails when the text is not a
// JSON object.
engine::Result<RemoteConfigData> ParseRemoteConfigData(const std::string& text);
// The stored form: one compact JSON object, members in declared order, a text with no value as
// "", a float in the shortest form that reads back to the same float.
std::string ToJsonText(const RemoteConfigData& record);
