#pragma once
// SystemDevice: the Device of a Linux desktop. Region and time zone are read once, at
// construction; the device id is loaded (or made) then too.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "engine/device/Device.h"
#include "engine/device/Launch.h"

namespace engine {

struct SystemDeviceSettings {
    std::string dataDir;                // folder that keeps the device-id file (created if missing)
    std::string packageId;              // reported as is
    std::string versionText;            // reported as is
    std::optional<std::uint32_t> seed;  // fixed random seed for replayable runs; none: random
    Launcher launcher;  // starts the address opener; empty: LaunchDetached (xdg-open)
    // A run without a window starts no other program: an address is logged and nothing more.
    bool headless = false;
};

class SystemDevice : public Device {
public:
    using Settings = SystemDeviceSettings;
    explicit SystemDevice(Settings settings);

    std::string deviceUniqueIdentifier() override { return deviceId_; }
    std::string packageId() override { return settings_.packageId; }
    std::string versionText() override { return settings_.versionText; }
    std::string regionName() override { return region_; }
    std::string timeZoneName() override { return timeZone_; }
    // The override when one is set, else what the network interfaces show right now.
    Reachability reachability() override;
    LocalDateTime localNow() override;
    int RandomRange(int minInclusive, int maxExclusive) override;
    // Logs an allowed address ("Device: opening ADDRESS") and, unless headless, opens it with
    // `xdg-open <address>`; refuses the rest with a warning.
    bool OpenUrl(const std::string& url) override;
    // Logs "Vibrate" and calls the vibrate handler, if any.
    void Vibrate() override;

    void SetReachabilityOverride(std::optional<Reachability> value) override {
        reachability_ = value;
    }
    void SetVibrateHandler(std::function<void()> handler) override {
        vibrate_ = std::move(handler);
    }

private:
    Settings settings_;
    std::string deviceId_;
    std::string region_;
    std::string timeZone_;
    std::mt19937 random_;
    std::optional<Reachability> reachability_;
    std::function<void()> vibrate_;
};

}  // namespace engine
