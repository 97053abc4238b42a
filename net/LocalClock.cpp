/*
 * Keeps one replaceable clock function for the whole process and turns a local date and time into
 * a millisecond count.
 */
#include "net/LocalClock.h"

#include <chrono>
#include <utility>

namespace TzNetWork {

namespace {

// A function-local static is built at first use, so a call made during another file's static
// initialisation still finds it ready.
std::function<engine::LocalDateTime()>& Clock() {
    static std::function<engine::LocalDateTime()> clock;
    return clock;
}

}  // namespace

engine::LocalDateTime LocalClock() {
    const auto& clock = Clock();
    return clock ? clock() : engine::SystemLocalNow();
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
    // For example, 1970-01-02 00:00:01.500 gives 86,401,500.
    return duration_cast<milliseconds>(stamp.time_since_epoch()).count();
}

}  // namespace TzNetWork
