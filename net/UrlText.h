#pragma once
// Address texts the transport builds and logs.
#include <string>
#include <string_view>

namespace TzNetWork {

// The address with the value of its `apikey` query parameter left out ("...?apikey="), so a
// logging key never reaches a log line.
std::string WithoutApiKey(std::string_view url);

// A query value percent-encoded (RFC 3986 unreserved characters stay as they are), so a value
// holding "&" or "=" cannot add parameters.
std::string PercentEncode(std::string_view value);

}  // namespace TzNetWork
