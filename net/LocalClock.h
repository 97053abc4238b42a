#pragma once
// The device's local wall clock as the message layer reads it. One game runs at a time: the
// transport points it at its engine's Device when it starts; tests set a fixed clock.
#include <cstdint>
#include <functional>

#include "engine/device/Device.h"

namespace TzNetWork {

// The local date and time now (the system's local clock until SetLocalClock is called).
engine::LocalDateTime LocalClock();
// Replaces the clock; an empty function restores the system's local clock.
void SetLocalClock(std::function<engine::LocalDateTime()> clock);

// Milliseconds from 1970-01-01 00:00:00 (no time zone) to `local`, truncated toward zero.
std::int64_t MillisecondsSinceEpoch(const engine::LocalDateTime& local);

}  // namespace TzNetWork
