#pragma once
#include "engine/device/Device.h"

namespace engine {

// ViaLocalArea when a network interface other than loopback is up and running, has an IPv4 or a
// (non link-local) IPv6 address and a route through it; NotReachable otherwise. Asks the kernel,
// not the network.
Reachability DetectReachability();

}  // namespace engine
