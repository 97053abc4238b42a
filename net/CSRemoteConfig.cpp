/*
 * Turns a configuration answer, as JSON text or as a decoded map, into the current configuration.
 */
#include "net/CSRemoteConfig.h"

#include <stdexcept>

#include "net/RemoteConfigManager.h"

std::string CSRemoteConfig::GetEvent() const {
    throw std::logic_error("CSRemoteConfig has no event name");
}

engine::Result<void> CSRemoteConfig::OnData(const std::string& _json) {
    auto parsed = ParseRemoteConfigData(_json);
    if (!parsed) return engine::Fail(parsed.error());
    remoteConfigData = std::move(parsed).value();
    RemoteConfigManager::Config(*remoteConfigData);
    return engine::Done();
}

void CSRemoteConfig::OnData() {
    if (!remoteConfigData) throw std::logic_error("CSRemoteConfig: no record to fill");
    // A conversion error here skips the Config call, but fields decoded before it keep their new
    // values in the record.
    TzNetWork::DictionaryUtils::Decode(*remoteConfigData, dictData);
    RemoteConfigManager::Config(*remoteConfigData);
}
