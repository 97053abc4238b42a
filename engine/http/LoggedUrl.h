#pragma once
// How an address appears in log lines: scheme, host and path only. The query and fragment may
// carry identifiers and credentials may carry keys, so they never reach a log.
#include <string>

namespace engine::http_detail {

// "https://host/path" for a readable URL, "(unreadable address)" otherwise (never the input).
std::string LoggedUrl(const std::string& url);

}  // namespace engine::http_detail
