#pragma once
// Asynchronous HTTP(S) client on one libcurl multi handle, driven once per frame.
// Completions run on the thread that calls BeginFrame (the main thread), never in between.
// A frame never waits on the network. Not thread-safe: use one client from one thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;  // name, value; in order

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"; a GET carries no body
    std::string url;             // http:// or https:// only
    // Sent as given, in order. Besides them only Host, Accept and the body's framing go out.
    HttpHeaders headers;
    std::string body;           // POST body, any bytes
    bool chunked = false;       // send the body with Transfer-Encoding: chunked, no Content-Length
    double timeoutSeconds = 5;  // the whole transfer, connecting included
    // A longer answer body aborts the transfer: a network failure, "response too large".
    std::size_t maxResponseBytes = std::size_t{8} << 20;
    bool binary = false;           // a hint for callers; bodies are byte-exact either way
    bool followRedirects = false;  // when false a 3xx is handed back as it is
};

// An HTTP answer, whatever its status. A request that got none (refused, DNS, TLS, time-out, too
// large) is a failed Result<HttpResponse> instead, its error curl's message or ours.
struct HttpResponse {
    long status = 0;      // HTTP status
    std::string body;     // the answer's bytes, exact
    HttpHeaders headers;  // the final answer's headers, in arrival order
    bool success() const { return status >= 200 && status < 300; }
};

using RequestId = std::uint64_t;  // 0 is never a request

namespace http_detail {
class Transfer;
}

// The platform owns one, sets engine.services.http to it and registers it with AddSystem.
class HttpClient : public System {
public:
    using Done = std::function<void(const Result<HttpResponse>&)>;

    HttpClient();
    ~HttpClient() override;  // cancels every request still pending; no callback runs
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; `done` runs exactly once, inside a later BeginFrame (or WaitAll), unless
    // the request is cancelled. A request refused up front (bad method or header) completes as a
    // network failure the same way.
    RequestId Send(HttpRequest request, Done done);
    // Drops a pending request; its callback never runs. Unknown or finished ids are ignored.
    void Cancel(RequestId id);
    // Requests sent whose callback has neither run nor been cancelled.
    std::size_t pending() const;

    // Advances every transfer without waiting, then runs the completions that are ready.
    void BeginFrame(Engine&) override;

    // For tools and tests only: drives transfers, waiting on their sockets, until nothing is
    // pending or `seconds` have passed. Never call it on a frame.
    void WaitAll(double seconds);

private:
    struct Completion {
        RequestId id;
        Done done;
        Result<HttpResponse> response;
        std::string loggedUrl;
    };

    void Drive();
    void CollectFinished();
    void Deliver();

    void* multi_ = nullptr;  // the CURLM* (curl's CURLM is void), so this header needs no curl
    RequestId nextId_ = 1;
    std::map<RequestId, std::unique_ptr<http_detail::Transfer>> active_;
    std::deque<Completion> ready_;
    std::deque<Completion>* delivering_ = nullptr;  // the batch being delivered right now
};

}  // namespace engine
