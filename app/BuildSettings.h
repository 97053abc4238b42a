#pragma once
// Build settings: content/build.json, with a user's file (--config) laid over it key by key.
// They hold server addresses and keys: never log their values. docs/settings.md lists each key.
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "app/AppInfo.h"
#include "engine/core/Result.h"
#include "engine/sdk/SimulatedAdSdk.h"
#include "net/ServerSettings.h"
#include "services/ServiceSettings.h"

namespace app {

// How the simulated push SDK behaves.
struct PushSimulation {
    // What its dependency check completes with: "Available" or one of the SDK's failure status
    // names (the SDK judges the name).
    std::string dependencyStatus = "Available";
    bool operator==(const PushSimulation&) const = default;
};

// Every build setting, typed, with the built-in defaults: the shipped identity and no server, so
// the game plays offline.
struct BuildSettings {
    std::string packageId = GameInfo().packageId;      // the app's package identifier
    std::string versionText = GameInfo().versionText;  // the app's version text
    std::string apiServer;  // the configuration API server's base address; "" means none
    std::string accessKey;  // the "access-key" header's value (secret)
    // Package identifier to logging URL; each URL carries its app's logging key (secret).
    std::map<std::string, std::string> loggingEndpoints;
    Evironment environment = Evironment::RELEASED;
    PushSimulation pushSimulation;
    // How the simulated ad SDK fills and times its ads; every format fills unless told.
    engine::AdSimulation adSimulation;
    // The ad SDK's app keys, the store and the maker's pages, the more-games host (secrets and
    // addresses; see services/ServiceSettings.h). All empty as shipped.
    Vorlicket::ServiceSettings services;
    bool operator==(const BuildSettings&) const = default;

    // The built-in defaults with the shipped file laid over them; a missing or malformed file
    // logs an error and leaves the built-in defaults.
    static BuildSettings Load(const std::string& contentDir);
    // Lays the user's file over the settings; a failure (unreadable, not one JSON object) leaves
    // them as they were and says why.
    engine::Result<void> Overlay(const std::string& path);
    // Lays one JSON object over the settings key by key. A value of the wrong kind is refused
    // with a warning naming the key (never the value) and the key keeps what it had; an unknown
    // key is warned about and ignored. `origin` names the object's file in those lines.
    void Apply(const nlohmann::json& object, const std::string& origin);
};

// What the network layer is told about the servers.
TzNetWork::ServerSettings ServerSettingsOf(const BuildSettings& settings);

}  // namespace app
