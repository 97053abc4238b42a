#pragma once
// FakeDevice: a Device whose every answer is a public field, recording what it was asked to do.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/device/Random.h"

namespace engine {

class FakeDevice : public Device {
public:
    // ---- answers (set freely) ----
    std::string uniqueId = "0123456789abcdef0123456789abcdef";
    std::string package = "com.example.app";
    std::string version = "1.0";
    std::string region = "US";
    std::string timeZone = "UTC";
    Reachability network = Reachability::ViaLocalArea;  // unless overridden
    LocalDateTime now{2024, 1, 1, 12, 0, 0, 0, 1};      // Monday 1 January 2024, noon
    std::mt19937 random{1};                             // RandomRange draws from it
    bool openUrlSucceeds = true;                        // what OpenUrl returns

    // ---- records ----
    std::vector<std::string> openedUrls;  // every address OpenUrl was given, in order
    int vibrations = 0;
    std::optional<Reachability> reachabilityOverride;  // as set by SetReachabilityOverride
    std::function<void()> vibrateHandler;              // as set by SetVibrateHandler

    std::string deviceUniqueIdentifier() override { return uniqueId; }
    std::string packageId() override { return package; }
    std::string versionText() override { return version; }
    std::string regionName() override { return region; }
    std::string timeZoneName() override { return timeZone; }
    Reachability reachability() override { return reachabilityOverride.value_or(network); }
    LocalDateTime localNow() override { return now; }
    int RandomRange(int minInclusive, int maxExclusive) override {
        return UniformInt(random, minInclusive, maxExclusive);
    }
    bool OpenUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return openUrlSucceeds;
    }
    void Vibrate() override {
        ++vibrations;
        if (vibrateHandler) vibrateHandler();
    }
    void SetReachabilityOverride(std::optional<Reachability> value) override {
        reachabilityOverride = value;
    }
    void SetVibrateHandler(std::function<void()> handler) override {
        vibrateHandler = std::move(handler);
    }
};

}  // namespace engine
