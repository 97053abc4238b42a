/*
 * Binds URL patterns to handlers that choose a status, body and type, most of them through Answer,
 * which fills the response and then stores the record. The handlers keep no state of their own:
 * they share one Records object and read files from disk on each request. An exception that leaves
 * a handler, such as a failed store, reaches the exception handler and becomes a 500. The lambdas
 * hold Records by reference, so it must outlive the server, while `served` is copied into them.
 */
#include "tools/devserver/Routes.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>

#include "tools/devserver/Files.h"

namespace devserver {

namespace {

// What the user notification and the logging endpoint answer; the client only logs it.
constexpr const char* kAccepted = R"({"code":0,"msg":"ok"})";
constexpr const char* kJson = "application/json";
constexpr const char* kText = "text/plain; charset=utf-8";

// Sets the answer and records the request with its status, before the client can see either.
void Answer(Records& records, const httplib::Request& request, httplib::Response& response,
            int status, const std::string& body, const std::string& type) {
    response.status = status;
    response.set_content(body, type);
    // When this throws, the answer set above is not what the client gets: the exception handler
    // overwrites it with a 500.
    records.Add(request, status);
}

void ServeRemoteConfig(Records& records, const Served& served, const httplib::Request& request,
                       httplib::Response& response) {
    // Served as it is, broken or not: a tester may be trying the client on a bad answer.
    const auto text = ReadWhole(served.remoteConfig);
    if (!text) {
        PrintLine("cannot read the remote configuration file " + served.remoteConfig.string());
        Answer(records, request, response, 500, "cannot read the remote configuration file\n",
               kText);
        return;
    }
    Answer(records, request, response, 200, *text, kJson);
}

void ServeMoreGames(Records& records, const Served& served, const httplib::Request& request,
                    httplib::Response& response) {
    // The match is the part caught by (.+) in the route: for "/more_game/files/icons/a.png" it is
    // "icons/a.png".
    const auto file = FileInside(served.moreGames, request.matches[1].str());
    const auto content = file ? ReadWhole(*file) : std::nullopt;
    // Content exists only if the file does, so this one test covers both a refused name and an
    // unreadable file, and makes *file valid below.
    if (!content) {
        Answer(records, request, response, 404, "Page not found", kText);
        return;
    }
    Answer(records, request, response, 200, *content, ContentTypeOf(*file));
}

void ServeReports(Records& records, const httplib::Request& request, httplib::Response& response) {
    // Without the parameter 0 stands, which lists every record.
    std::int64_t since = 0;
    if (request.has_param("since")) {
        const std::string text = request.get_param_value("since");
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), since);
        // The whole text must be used up: "12x" parses as 12 but stops at the x. Empty text and
        // numbers too large for 64 bits set `error` instead. A negative number is accepted and
        // lists everything.
        if (error != std::errc() || end != text.data() + text.size()) {
            response.status = 400;
            response.set_content("since must be a record id (a whole number)\n", kText);
            return;
        }
    }
    response.set_content(records.JsonSince(since) + "\n", kJson);
}

}  // namespace

void PrintLine(const std::string& line) {
    // One mutex for all callers, so lines from different threads do not mix; std::endl flushes, so
    // a line shows at once even when the output is a pipe.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::cout << line << std::endl;
}

void AddRoutes(httplib::Server& server, Records& records, const Served& served) {
    server.Get(R"(/api/remote_config\.jsp)",
               [&records, served](const httplib::Request& request, httplib::Response& response) {
                   ServeRemoteConfig(records, served, request, response);
               });
    server.Post(R"(/api/user\.jsp)",
                [&records](const httplib::Request& request, httplib::Response& response) {
                    Answer(records, request, response, 200, kAccepted, kJson);
                });
    // The logging endpoint: "/" with the app's logging key as the apikey query parameter.
    server.Post("/", [&records](const httplib::Request& request, httplib::Response& response) {
        Answer(records, request, response, 200, kAccepted, kJson);
    });
    server.Get(R"(/more_game/files/(.+))",
               [&records, served](const httplib::Request& request, httplib::Response& response) {
                   ServeMoreGames(records, served, request, response);
               });
    server.Get("/reports",
               [&records](const httplib::Request& request, httplib::Response& response) {
                   ServeReports(records, request, response);
               });
    // Anything else is recorded too, so a request to a wrong path shows in GET /reports.
    const auto unknown = [&records](const httplib::Request& request, httplib::Response& response) {
        Answer(records, request, response, 404, "no such path\n", kText);
    };
    // httplib tries handlers in the order they were added and takes the first match, so these
    // catch-alls must stay after every other route of their method. A POST to /reports ends here
    // too, as only GET is routed above.
    server.Get(".*", unknown);
    server.Post(".*", unknown);
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
            std::string why = "unknown error";
            try {
                // Rethrowing is how the text is reached, since an exception_ptr cannot be
                // inspected directly. Anything not derived from std::exception keeps "unknown
                // error".
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                why = e.what();
            } catch (...) {
            }
            PrintLine("error: " + why);
            response.status = 500;
            response.set_content("devserver error: " + why + "\n", kText);
        });
}

void LogEachRequest(httplib::Server& server) {
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        const std::string query = RedactedQuery(request.target);
        // A 12-byte POST to "/?a=1&apikey=K" prints "POST /?a=1&apikey=*** -> 200 (12 bytes)". The
        // query comes from the masked text, not from the raw target.
        std::string line = request.method + " " + request.path + (query.empty() ? "" : "?") +
                           query + " -> " + std::to_string(response.status);
        if (!request.body.empty()) line += " (" + std::to_string(request.body.size()) + " bytes)";
        PrintLine(line);
    });
}

}  // namespace devserver
