#pragma once
// A finished request as the transport's callbacks see it.
#include <functional>
#include <string>

namespace TzNetWork {

struct WebRequest {
    std::string url;    // the address asked for, exactly as requested (may hold keys: never log it)
    std::string text;   // the answer's body; "" when none arrived
    std::string error;  // the network failure or the HTTP error, "" on success
    long responseCode = 0;  // the HTTP status; 0 when no answer arrived
};

// A handler of a finished request.
using WebCallback = std::function<void(const WebRequest& www)>;

}  // namespace TzNetWork
