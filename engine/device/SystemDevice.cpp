/*
 * Answers questions about the machine by joining the device helpers. Identity, region and zone are
 * fetched once and then handed out from members, while the clock is read at each call. Random
 * numbers share one generator, so a fixed seed repeats a run only if the same ranges are asked for
 * in the same order.
 */
#include "engine/device/SystemDevice.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/device/DeviceId.h"
#include "engine/device/Locale.h"
#include "engine/device/Network.h"
#include "engine/device/Random.h"
#include "engine/device/Url.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
std::uint32_t SeedFrom(const std::optional<std::uint32_t>& seed) {
    if (seed) return *seed;
    std::random_device entropy;
    return entropy();
}
}  // namespace

// Members are initialised in the order the class declares them, so settings_ must stay ahead of
// deviceId_ and random_, which read it.
SystemDevice::SystemDevice(Settings settings)
    : settings_(std::move(settings)),
      deviceId_(LoadOrMakeDeviceId(settings_.dataDir)),
      region_(CurrentRegion()),
      timeZone_(CurrentTimeZone()),
      random_(SeedFrom(settings_.seed)) {
    // Filled in here so that OpenUrl can call it unchecked; calling an empty std::function throws.
    if (!settings_.launcher) settings_.launcher = LaunchDetached;
}

Reachability SystemDevice::reachability() {
    return reachability_ ? *reachability_ : DetectReachability();
}

LocalDateTime SystemDevice::localNow() {
    return SystemLocalNow();
}

LocalDateTime SystemLocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // to_time_t may round, so the milliseconds come from the distance to that whole second.
    const auto millis = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds));
    LocalDateTime out;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 mean January 2024.
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    // If the whole second was rounded up, the distance is negative, say -300, and is reported as
    // 0.
    out.millisecond = static_cast<int>(std::clamp<long long>(millis.count(), 0, 999));
    out.dayOfWeek = local.tm_wday;
    return out;
}

int SystemDevice::RandomRange(int minInclusive, int maxExclusive) {
    return UniformInt(random_, minInclusive, maxExclusive);
}

bool SystemDevice::OpenUrl(const std::string& url) {
    Result<std::string> address = DesktopAddress(url);
    if (!address) {
        log::Warning("Device: refused to open {:?}: {}", url, address.error());
        return false;
    }
    log::Info("Device: opening {}", *address);
    if (settings_.headless) return true;
    return settings_.launcher({"xdg-open", *address});
}

void SystemDevice::Vibrate() {
    log::Info("Vibrate");
    if (vibrate_) vibrate_();
}

}  // namespace engine
