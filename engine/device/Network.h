#pragma once
#include "engine/device/Device.h"

namespace engine {

// ViaLocalArea when a network interface other than loopback is up and has an IPv4 or a
// (non link-local) IPv6 address; NotReachable otherwise. Asks the kernel, not the network.
Reachability DetectReachability();

}  // namespace engine
