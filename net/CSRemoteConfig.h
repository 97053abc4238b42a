#pragma once
// One remote configuration answer through its handling: the parsed record, or a name-to-value
// map decoded into it.
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "net/DictionaryUtils.h"
#include "net/FieldMessage.h"
#include "net/RemoteConfigData.h"

class CSRemoteConfig : public TzNetWork::FieldMessage<CSRemoteConfig> {
public:
    std::optional<RemoteConfigData> remoteConfigData;  // empty until OnData
    TzNetWork::Dictionary dictData = TzNetWork::Dictionary::object();

    // It is never sent, and what it carries is the answer being handled: only the stamp is
    // its own.
    static constexpr auto fields = CSMessage::fields;

    std::string GetEvent() const override;  // throws std::logic_error: not implemented
    std::string TypeName() const override { return "CSRemoteConfig"; }

    // Parses the answer into a new record, keeps it and makes it the current configuration;
    // an answer that is not a JSON object changes nothing and says why.
    engine::Result<void> OnData(const std::string& _json);
    // Fills the record already in remoteConfigData from dictData and makes it current. Throws
    // (the codec's conversion error) when a value has the wrong shape, or when no record is set.
    void OnData();
};
