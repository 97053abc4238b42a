#pragma once
// Platform: the services one running game uses, and their installation into an Engine.
// Headless, windowed and test games differ only in which objects are made here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/sdk/SimulatedAdSdk.h"

namespace engine {

class PhysicsWorld;
class UiSystem;
class AudioSystem;
class Store;
class HttpClient;
class Device;
class SimulatedPushSdk;

struct PlatformOptions {
    bool headless = true;
    std::string dataDir;                // the store and the device id live here
    std::optional<std::uint32_t> seed;  // fixes the device's random numbers
    std::string packageId;              // the app's package identifier, reported by the device
    std::string versionText;            // the app's version, reported by the device
    // What the simulated push SDK's dependency check completes with: "Available" or one of the
    // SDK's failure status names, "UnavailableDisabled", "UnavailableInvalid",
    // "UnavailableMissing", "UnavailablePermission", "UnavailableUpdating",
    // "UnavailableUpdaterequired" or "UnavailableOther" (engine/sdk/PushSdk.h). Any other text is
    // logged as a warning and taken as "Available".
    std::string pushDependencyStatus = "Available";
    // How the simulated ad SDK fills and times its ads; as shipped, every format fills.
    AdSimulation adSimulation;
};

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The real services: SQLite store in the data folder, libcurl, the system's device facts,
    // an audio device unless headless, and the simulated push and ad SDKs as the options say.
    static std::unique_ptr<Platform> Create(const PlatformOptions& options);
    // For tests: in-memory store, a FakeDevice, headless audio, a push SDK whose check reports
    // Available and an ad SDK that fills nothing (a test of ads sets its simulation); no files
    // are written.
    static std::unique_ptr<Platform> CreateForTests();

    // Points the engine at these services and registers their per-frame hooks, in the order
    // network completions, push SDK calls and events, ad SDK screens and events, UI routing,
    // audio clock, physics.
    void Install(Engine& engine);

    Input input;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Store> store;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Device> device;
    // The only push SDK this machine has is the simulated one; tests and the window drive it.
    std::unique_ptr<SimulatedPushSdk> push;
    // Likewise the only ad SDK.
    std::unique_ptr<SimulatedAdSdk> ads;
};

}  // namespace engine
