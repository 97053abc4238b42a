#include "net/LocalClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

namespace TzNetWork {

namespace {

engine::LocalDateTime SystemLocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // to_time_t may round, so the milliseconds are the distance from that whole second, kept
    // within the second it names.
    const auto millis = duration_cast<milliseconds>(now - system_clock::from_time_t(seconds));
    engine::LocalDateTime out;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.millisecond = static_cast<int>(std::clamp<long long>(millis.count(), 0, 999));
    out.dayOfWeek = local.tm_wday;
    return out;
}

std::function<engine::LocalDateTime()>& Clock() {
    static std::function<engine::LocalDateTime()> clock;
    return clock;
}

}  // namespace

engine::LocalDateTime LocalClock() {
    const auto& clock = Clock();
    return clock ? clock() : SystemLocalNow();
}

void SetLocalClock(std::function<engine::LocalDateTime()> clock) {
    Clock() = std::move(clock);
}

std::int64_t MillisecondsSinceEpoch(const engine::LocalDateTime& local) {
    using namespace std::chrono;
    // The wall-clock fields are counted as if they were UTC: the epoch carries no time zone.
    const sys_days date = year{local.year} / month{static_cast<unsigned>(local.month)} /
                          day{static_cast<unsigned>(local.day)};
    const auto stamp = date + hours{local.hour} + minutes{local.minute} + seconds{local.second} +
                       milliseconds{local.millisecond};
    return duration_cast<milliseconds>(stamp.time_since_epoch()).count();
}

}  // namespace TzNetWork
