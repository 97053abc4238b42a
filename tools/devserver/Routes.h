#pragma once
// What the devserver answers: the client's configuration API (the remote configuration and the
// user notification), the logging endpoint, the more-games files, and GET /reports.
#include <httplib.h>

#include <filesystem>

#include "tools/devserver/Records.h"

namespace devserver {

struct Served {
    std::filesystem::path remoteConfig;  // read again for every request, so it can be edited
    std::filesystem::path moreGames;     // canonical: files are served from inside it only
};

// Every route; each request but GET /reports is recorded before it is answered.
void AddRoutes(httplib::Server& server, Records& records, const Served& served);

// One line on the standard output for each request answered, its secrets left out.
void LogEachRequest(httplib::Server& server);

// Writes one line on the standard output at once (server threads share it).
void PrintLine(const std::string& line);

}  // namespace devserver
