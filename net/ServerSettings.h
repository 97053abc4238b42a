#pragma once
// Where the client's servers are and how it identifies itself to them: build settings, never
// code. Secrets (the access key, the logging keys inside the endpoint URLs) are never logged.
#include <map>
#include <string>

// The server environment named in the configuration request.
enum class Evironment { RELEASED = 0, DEV = 1 };

namespace TzNetWork {

struct ServerSettings {
    std::string apiServer;  // the configuration API server's base address; "" means none
    std::string accessKey;  // the "access-key" header's value
    // Package identifier to logging URL ("https://host:8443/?apikey=KEY").
    std::map<std::string, std::string> loggingEndpoints;
    Evironment environment = Evironment::RELEASED;
};

}  // namespace TzNetWork
