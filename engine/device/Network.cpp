#include "engine/device/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

bool Routable(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family != AF_INET6) return false;  // e.g. AF_PACKET: a link, not an address
    // Every interface that is up gets an fe80:: address, network or not.
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    const unsigned char* bytes = v6->sin6_addr.s6_addr;
    return !(bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80);  // fe80::/10
}

}  // namespace

Reachability DetectReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::Warning("Device: cannot list network interfaces; reporting no network");
        return Reachability::NotReachable;
    }
    bool reachable = false;
    for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        bool up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_LOOPBACK) == 0;
        reachable = up && Routable(i->ifa_addr);
    }
    freeifaddrs(list);
    return reachable ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

}  // namespace engine
