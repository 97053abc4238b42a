#include "engine/device/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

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

// The interfaces the kernel routes through (a route that is up), from its routing tables; none
// when the tables cannot be read (no /proc), and then every interface with an address counts.
std::optional<std::set<std::string>> RoutedInterfaces() {
    std::set<std::string> names;
    bool read = false;
    // IPv4: "Iface Destination Gateway Flags ...", a header line first, flags in hex.
    if (std::ifstream v4("/proc/net/route"); v4) {
        read = true;
        std::string line;
        std::getline(v4, line);
        while (std::getline(v4, line)) {
            std::istringstream fields(line);
            std::string name, destination, gateway, flags;
            if (fields >> name >> destination >> gateway >> flags &&
                (std::strtoul(flags.c_str(), nullptr, 16) & 0x1) != 0)  // RTF_UP
                names.insert(name);
        }
    }
    // IPv6: ten fields, the flags ninth and the interface last; no header.
    if (std::ifstream v6("/proc/net/ipv6_route"); v6) {
        read = true;
        std::string line;
        while (std::getline(v6, line)) {
            std::istringstream fields(line);
            std::string f[10];
            bool complete = true;
            for (auto& field : f) complete = complete && bool(fields >> field);
            if (complete && (std::strtoul(f[8].c_str(), nullptr, 16) & 0x1) != 0)
                names.insert(f[9]);
        }
    }
    if (!read) return std::nullopt;
    return names;
}

}  // namespace

Reachability DetectReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::Warning("Device: cannot list network interfaces; reporting no network");
        return Reachability::NotReachable;
    }
    const auto routed = RoutedInterfaces();
    bool reachable = false;
    for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        bool up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_RUNNING) != 0 &&
                  (i->ifa_flags & IFF_LOOPBACK) == 0;
        bool hasRoute = !routed || routed->count(i->ifa_name) > 0;
        reachable = up && hasRoute && Routable(i->ifa_addr);
    }
    freeifaddrs(list);
    return reachable ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

}  // namespace engine
