#pragma once
// Device: what the game asks of the phone or computer it runs on. SystemDevice is the real one,
// FakeDevice the test double. Main thread only.
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Which network the device reports as reachable.
enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

// A moment on the device's local wall clock.
struct LocalDateTime {
    int year = 1970;
    int month = 1;        // 1 to 12
    int day = 1;          // 1 to 31
    int hour = 0;         // 0 to 23
    int minute = 0;       // 0 to 59
    int second = 0;       // 0 to 60 (60 only in a leap second)
    int millisecond = 0;  // 0 to 999
    int dayOfWeek = 4;    // 0 Sunday to 6 Saturday
};

// The system's local date and time now (what SystemDevice::localNow answers).
LocalDateTime SystemLocalNow();

class Device {
public:
    virtual ~Device() = default;

    virtual std::string deviceUniqueIdentifier() = 0;  // stable across runs on this device
    virtual std::string packageId() = 0;               // the app's package identifier
    virtual std::string versionText() = 0;             // the app's version, e.g. "1.0.3"
    virtual std::string regionName() = 0;              // country code, e.g. "US"
    virtual std::string timeZoneName() = 0;            // e.g. "Europe/Berlin"
    virtual Reachability reachability() = 0;
    virtual LocalDateTime localNow() = 0;
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when max <= min.
    virtual int RandomRange(int minInclusive, int maxExclusive) = 0;
    // Hands an http, https or market address to the system; false when refused or not started.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void Vibrate() = 0;  // one short vibration

    // ---- set by drivers and tests ----
    // Forces what reachability() reports (a headless script's "net offline"); none: undo.
    virtual void SetReachabilityOverride(std::optional<Reachability> value) = 0;
    // Called by every Vibrate (the window driver's visible or felt effect); empty: nothing.
    virtual void SetVibrateHandler(std::function<void()> handler) = 0;
};

}  // namespace engine
