/*
 * Drives the HTTP client against a real server on the loopback interface. A test builds a request,
 * Send queues it, and BeginFrame has to be called repeatedly until the callback delivers a Result.
 * The handlers run on server threads and note what they received under a mutex, so both ends of an
 * exchange can be compared. A gate holds the slow route's answer back until a test wants it, which
 * makes cancelling, time-outs and frame order testable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "SelfSignedIdentity.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"

using namespace engine;
using httptest::Gate;
using httptest::LoopbackServer;
using httptest::RefusingPort;
using httptest::SelfSignedIdentity;

namespace {

using Clock = std::chrono::steady_clock;

// What the server was sent, as it saw it.
struct Received {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
};

// Sizes differ widely (6, 7, 3000 and 5 bytes, 3018 together), and the bars make a lost or swapped
// piece visible.
const std::vector<std::string> kChunks = {"first|", "second|", std::string(3000, 'c'), "|last"};

std::string Joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const auto& p : parts) all += p;
    return all;
}

// Header names compare without case. The four-iterator form of std::equal also rejects names of
// different length, so a mere prefix doesn't match. The first match wins, and nullopt tells a
// missing header from an empty one.
std::optional<std::string> HeaderOf(const HttpHeaders& headers, const std::string& name) {
    for (const auto& [n, v] : headers) {
        if (std::equal(n.begin(), n.end(), name.begin(), name.end(), [](char a, char b) {
                // tolower is undefined for negative char values, hence the casts.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return v;
        }
    }
    return std::nullopt;
}

std::optional<std::string> HeaderOf(const httplib::Headers& headers, const std::string& name) {
    // For a repeated header this may return any of its values, so tests that care about duplicates
    // use count.
    auto it = headers.find(name);  // the server's headers compare names without case
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

// Sends each piece as a chunk of its own, then ends the answer.
httplib::ContentProviderWithoutLength Pieces(std::vector<std::string> pieces) {
    // The position is shared because the provider is stored as a copyable function: copies must go
    // on from the same place instead of starting over.
    auto next = std::make_shared<std::size_t>(0);
    return [pieces = std::move(pieces), next](std::size_t, httplib::DataSink& sink) {
        // The server calls this again and again, and each call sends one piece. The call after the
        // last piece ends the body; without done the answer would never finish.
        if (*next < pieces.size()) {
            const std::string& piece = pieces[(*next)++];
            sink.write(piece.data(), piece.size());
        } else {
            sink.done();
        }
        // True keeps the transfer going; false would abort the connection.
        return true;
    };
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Every byte value, with zeros at both ends and in the middle.
std::string AllBytes() {
    // The result is 261 bytes: 2 zeros, the 256 values, then 3 zeros. Code that treats the body as
    // a C string would see it as empty.
    std::string bytes(2, '\0');
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    bytes += std::string(3, '\0');
    return bytes;
}

// Each test gets its own server, engine and client. Usual flow: Get or Post builds a request,
// Fetch sends it and runs the frames, received() shows the server's side.
class HttpClientTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so a handler still waiting at the gate is let go
    // before the server has to stop.
    ~HttpClientTest() override { gate.Open(); }

    // Runs frames (with short sleeps, as a game would) until `done` holds or the time is up.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 3) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested first, so one that already holds costs no frame, and one met by
        // the last frame counts even if the time has just run out.
        while (!done()) {
            if (Clock::now() > deadline) return false;
            client.BeginFrame(engine);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // No sleeping here: these frames either deliver what is ready or give an unwanted second
    // callback the chance to show up.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) client.BeginFrame(engine);
    }

    // Sends one request, runs frames until its callback ran, checks it ran exactly once.
    Result<HttpResponse> Fetch(HttpRequest request) {
        int calls = 0;
        std::optional<Result<HttpResponse>> got;
        client.Send(std::move(request), [&](const Result<HttpResponse>& r) {
            ++calls;
            got = r;
        });
        EXPECT_TRUE(FramesUntil([&] { return calls > 0; }));
        // One call has been seen by now; extra frames would expose a duplicate before the count is
        // checked.
        Frames(3);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(client.pending(), 0u);
        // A callback that never came becomes a failed Result, so callers needn't handle an empty
        // optional.
        return got ? *got : Fail("the callback never ran");
    }
    HttpRequest Get(const std::string& path) {
        HttpRequest r;
        // The other fields keep the request's defaults, so tests change only what they are about.
        r.url = server.Url(path);
        return r;
    }
    HttpRequest Post(const std::string& path, std::string body) {
        HttpRequest r = Get(path);
        r.method = "POST";
        r.body = std::move(body);
        return r;
    }

    // Called from handlers on server threads while the test thread may be reading, hence the lock.
    void Note(const httplib::Request& req) {
        std::lock_guard lock(mutex);
        log.push_back({req.method, req.path, req.headers, req.body});
    }
    // Returns a copy, so the caller can look through it without holding the lock while handlers
    // add more.
    std::vector<Received> received() {
        std::lock_guard lock(mutex);
        return log;
    }

    // The handlers capture this and run on server threads, so what they use, the gate, mutex and
    // log, is declared ahead of the server and outlives it.
    void AddRoutes(httplib::Server& s) {
        // Only this handler and /slow note their requests; the other routes leave received()
        // unchanged.
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            res.set_header("X-Reply", "yes");
            res.set_content(req.body, "application/octet-stream");
        };
        s.Get("/echo", record);
        s.Post("/echo", record);
        // The number in the path becomes the status and is repeated in the body: /status/404
        // answers 404 with "status body 404".
        s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("status body " + std::string(req.matches[1]), "text/plain");
        });
        s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", Pieces(kChunks));
        });
        s.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            // Noted before the wait, so a test can see that the request has arrived while its
            // answer is still held back. The wait ends after three seconds even if nobody opens
            // the gate.
            Note(req);
            gate.WaitUpTo(std::chrono::milliseconds(3000));
            res.set_content("late", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Four pieces of 400 bytes make 1600. A limit of 1000 is passed at the third piece,
            // after part of the body has already been accepted.
            res.set_chunked_content_provider(
                "text/plain", Pieces(std::vector<std::string>(4, std::string(400, 'y'))));
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/chunked");
        });
    }

    // Declared in destruction order: the client goes first, closing its connections, so the
    // server stops without waiting on them.
    Gate gate;
    // Guards log below.
    std::mutex mutex;
    std::vector<Received> log;
    LoopbackServer server{[this](httplib::Server& s) { AddRoutes(s); }};
    Engine engine;
    HttpClient client;
};

TEST_F(HttpClientTest, CustomHeadersArriveAsSentAndAnswerHeadersComeBack) {
    ASSERT_TRUE(server.running());
    HttpRequest request = Post("/echo", "hello");
    request.headers = {{"X-Api-Key", "k-123"}, {"Accept", "application/json"}, {"X-Order", "2"}};
    Result<HttpResponse> response = Fetch(request);

    ASSERT_TRUE(response && response->success()) << response.error();
    EXPECT_EQ(response->body, "hello");
    EXPECT_EQ(HeaderOf(response->headers, "X-Reply"), "yes");
    auto seen = received();
    ASSERT_EQ(seen.size(), 1u);
    const auto& h = seen[0].headers;
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(HeaderOf(h, "X-Api-Key"), "k-123");
    EXPECT_EQ(HeaderOf(h, "X-Order"), "2");
    // libcurl sends an Accept header of its own by default, so a plain lookup could miss that two
    // were sent; the count can't.
    EXPECT_EQ(h.count("Accept"), 1u) << "ours replaces curl's";
    EXPECT_EQ(HeaderOf(h, "Accept"), "application/json");
    // For a POST libcurl would by default label the body as form data.
    EXPECT_EQ(h.count("Content-Type"), 0u) << "no made-up form content type";
    EXPECT_EQ(h.count("Expect"), 0u);
}

TEST_F(HttpClientTest, ChunkedPostArrivesChunkedWithTheExactBody) {
    std::string body;
    // The pattern repeats every 251 bytes, which doesn't line up with buffer sizes that are powers
    // of two, so a repeated or dropped buffer changes the body.
    for (int i = 0; i < 200000; ++i) body += static_cast<char>(i % 251);  // zeros included
    HttpRequest request = Post("/echo", body);
    request.chunked = true;
    request.headers = {{"Content-Type", "application/octet-stream"}};
    Result<HttpResponse> response = Fetch(request);

    ASSERT_TRUE(response && response->success()) << response.error();
    auto seen = received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(HeaderOf(seen[0].headers, "Transfer-Encoding"), "chunked");
    // A chunked message carries its lengths inside the body; a total length next to it would
    // contradict the encoding.
    EXPECT_EQ(seen[0].headers.count("Content-Length"), 0u);
    EXPECT_TRUE(seen[0].body == body) << "server got " << seen[0].body.size() << " bytes";
    EXPECT_TRUE(response->body == body);
}

TEST_F(HttpClientTest, ChunkedAnswerIsReceivedWhole) {
    Result<HttpResponse> response = Fetch(Get("/chunked"));
    ASSERT_TRUE(response && response->success()) << response.error();
    EXPECT_EQ(response->body, Joined(kChunks));
    EXPECT_EQ(HeaderOf(response->headers, "Transfer-Encoding"), "chunked");
}

TEST_F(HttpClientTest, BinaryBodyComesBackByteExact) {
    const std::string bytes = AllBytes();
    HttpRequest request = Post("/echo", bytes);
    request.binary = true;
    Result<HttpResponse> response = Fetch(request);

    ASSERT_TRUE(response && response->success()) << response.error();
    auto seen = received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].body == bytes) << "server got " << seen[0].body.size() << " bytes";
    // Sizes are checked first, so that a body cut at a zero byte shows as a length and not just as
    // unequal.
    ASSERT_EQ(response->body.size(), bytes.size());
    EXPECT_TRUE(response->body == bytes);
}

TEST_F(HttpClientTest, ErrorStatusesAreHttpAnswersWithTheirBody) {
    // Two levels of success: ok() means that an answer came, success() that its status was good
    // too. Both statuses pass the first and fail the second, with the body still there to read.
    for (long status : {404L, 500L}) {
        SCOPED_TRACE(status);
        Result<HttpResponse> response = Fetch(Get("/status/" + std::to_string(status)));
        ASSERT_TRUE(response.ok()) << response.error();
        EXPECT_EQ(response->status, status);
        EXPECT_EQ(response->body, "status body " + std::to_string(status));
        EXPECT_FALSE(response->success());
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAsked) {
    Result<HttpResponse> plain = Fetch(Get("/redirect"));
    ASSERT_TRUE(plain.ok()) << plain.error();
    // By default the redirect itself is the answer, with its Location left for the caller to act
    // on.
    EXPECT_EQ(plain->status, 302);
    EXPECT_EQ(HeaderOf(plain->headers, "Location"), "/chunked");

    HttpRequest follow = Get("/redirect");
    follow.followRedirects = true;
    Result<HttpResponse> followed = Fetch(follow);
    ASSERT_TRUE(followed && followed->success()) << followed.error();
    EXPECT_EQ(followed->body, Joined(kChunks));
    EXPECT_FALSE(HeaderOf(followed->headers, "Location")) << "only the final answer's headers";
}

TEST_F(HttpClientTest, NoAnswerIsANetworkFailure) {
    // Must stay alive through the loop, as the refused case relies on its port.
    RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    struct Case {
        const char* name;
        HttpRequest request;
        const char* errorPart;  // lower case
    };
    auto slow = Get("/slow");
    // Well below the three seconds the handler may hold its answer, so finishing within two
    // seconds shows that the client gave up by itself.
    slow.timeoutSeconds = 0.3;
    auto big = Get("/big");  // the length is announced up front
    big.maxResponseBytes = 1000;
    auto bigChunked = Get("/big-chunked");  // the length shows only while it arrives
    bigChunked.maxResponseBytes = 1000;
    auto refused = Get("/echo");
    refused.url = "http://127.0.0.1:" + std::to_string(closed.port()) + "/echo";
    const std::vector<Case> cases = {{"refused", refused, "connect"},
                                     {"time-out", slow, "timed out"},
                                     {"too large", big, "response too large"},
                                     {"too large, chunked", bigChunked, "response too large"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has a member called log as well, but a name in front of :: is looked up only
        // among namespaces and types, so this still finds engine::log.
        log::LogCapture capture;
        const auto start = Clock::now();
        Result<HttpResponse> response = Fetch(c.request);
        EXPECT_FALSE(response.ok());
        // Compared in lower case so that the capitals in a library's message don't matter.
        EXPECT_NE(Lower(response.error()).find(c.errorPart), std::string::npos) << response.error();
        // One line, at info: whether the failure matters is the caller's to say.
        EXPECT_EQ(capture.Count(spdlog::level::info), 1);
        EXPECT_EQ(capture.Count(spdlog::level::warn), 0);
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2))
            << "the handler was not waited for";
    }
}

TEST_F(HttpClientTest, TlsPeersAreVerified) {
    // The certificate is signed by its own key, so no authority known to the client vouches for
    // it.
    SelfSignedIdentity identity;
    ASSERT_TRUE(identity.ready());
    LoopbackServer tls(
        [](httplib::Server& s) {
            s.Get("/echo", [](const httplib::Request&, httplib::Response& res) {
                // The route works, so if the peer check were off the request would succeed and the
                // test would notice.
                res.set_content("must not arrive", "text/plain");
            });
        },
        std::make_unique<httplib::SSLServer>(identity.certificate(), identity.key()), "https");
    ASSERT_TRUE(tls.running());
    HttpRequest request;
    request.url = tls.Url("/echo");
    Result<HttpResponse> response = Fetch(request);
    EXPECT_FALSE(response.ok());
    // The reason is checked too: a server that couldn't be reached would also fail, but for the
    // wrong cause.
    EXPECT_NE(Lower(response.error()).find("certificate"), std::string::npos) << response.error();
}

TEST_F(HttpClientTest, LogsNeverCarryQueriesHeaderValuesOrBodies) {
    RefusingPort closed;
    log::LogCapture capture;
    HttpRequest request;
    request.method = "POST";
    // The address has a port, a query and a fragment. The line expected below has only scheme,
    // host and path.
    request.url =
        "http://127.0.0.1:" + std::to_string(closed.port()) + "/api/v1?device=dev-777#frag";
    request.headers = {{"X-Api-Key", "key-secret-1"}};
    request.body = "body-secret-2";
    EXPECT_FALSE(Fetch(request).ok());
    // The first request fails and this one is answered, so the log lines of both outcomes are
    // searched for the secrets.
    HttpRequest sent = Post("/echo?device=dev-777", "body-secret-2");
    sent.headers = {{"X-Api-Key", "key-secret-1"}};
    Result<HttpResponse> answered = Fetch(sent);
    EXPECT_TRUE(answered && answered->success()) << answered.error();

    EXPECT_TRUE(capture.Contains(spdlog::level::info, "http://127.0.0.1/api/v1"));
    for (const char* secret : {"dev-777", "key-secret-1", "body-secret-2", "frag"}) {
        EXPECT_FALSE(capture.Contains(secret)) << secret;
    }
}

TEST_F(HttpClientTest, BadRequestsAreRefusedWithoutTraffic) {
    struct Case {
        const char* name;
        std::function<void(HttpRequest&)> spoil;
    };
    const std::vector<Case> cases = {
        {"method", [](HttpRequest& r) { r.method = "PUT"; }},
        {"GET with a body", [](HttpRequest& r) { r.body = "x"; }},
        {"header name",
         [](HttpRequest& r) {
             r.headers = {{"Bad Name", "v"}};
         }},
        {"header value with a line break",
         [](HttpRequest& r) {
             // Sent as it stands, the line break would end this header and start a second one.
             r.headers = {{"X-A", "v\r\nX-Injected: 1"}};
         }},
        {"scheme", [this](HttpRequest& r) { r.url = "ftp" + server.Url("/echo").substr(4); }},
        {"time-out", [](HttpRequest& r) { r.timeoutSeconds = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log::LogCapture capture;
        HttpRequest request = Get("/echo");
        c.spoil(request);
        Result<HttpResponse> response = Fetch(request);
        EXPECT_FALSE(response.ok());
        EXPECT_FALSE(response.error().empty());
        EXPECT_EQ(capture.Count(spdlog::level::info), 1);
    }
    // The requests aim at /echo, which notes what it gets, so an empty list means that nothing
    // reached it.
    EXPECT_TRUE(received().empty());
}

TEST_F(HttpClientTest, CompletionsRunOnlyInsideFramesExactlyOnce) {
    int firstCalls = 0, followCalls = 0, refusedCalls = 0;
    // Set inside the callback and compared at the end, to show that it ran on the thread that runs
    // the frames.
    std::thread::id ranOn;
    client.Send(Get("/slow"), [&](const Result<HttpResponse>& r) {
        ++firstCalls;
        ranOn = std::this_thread::get_id();
        EXPECT_TRUE(r && r->success()) << r.error();
        // A callback may send again; that answer comes on a later frame.
        client.Send(Get("/status/404"), [&](const Result<HttpResponse>&) { ++followCalls; });
    });
    HttpRequest refused = Get("/echo");
    refused.method = "PUT";
    client.Send(refused, [&](const Result<HttpResponse>&) { ++refusedCalls; });
    EXPECT_EQ(refusedCalls, 0) << "not from inside Send";
    // The refused request counts as pending as well until its callback has run.
    EXPECT_EQ(client.pending(), 2u);

    client.BeginFrame(engine);
    EXPECT_EQ(refusedCalls, 1) << "told on the first frame";
    // Only the slow request is noted, as the refused one never leaves the client. From here its
    // answer hangs on the gate alone.
    ASSERT_TRUE(FramesUntil([&] { return received().size() == 1; }));
    gate.Open();                                                  // the server answers now
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // and the answer arrives
    EXPECT_EQ(firstCalls, 0) << "nothing runs between frames";

    // The follow-up is sent from within the first callback, so waiting for it covers both.
    ASSERT_TRUE(FramesUntil([&] { return followCalls > 0; }));
    Frames(5);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(followCalls, 1);
    EXPECT_EQ(refusedCalls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, CancelledCallbacksNeverRun) {
    int cancelledCalls = 0, otherCalls = 0;
    RequestId inFlight =
        client.Send(Get("/slow"), [&](const Result<HttpResponse>&) { ++cancelledCalls; });
    ASSERT_TRUE(FramesUntil([&] { return received().size() == 1; }));  // the server has it
    client.Send(Get("/echo"), [&](const Result<HttpResponse>&) { ++otherCalls; });
    client.Cancel(inFlight);
    // Cancelling takes effect at once, without a frame: only the echo request is left.
    EXPECT_EQ(client.pending(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return otherCalls > 0; }));

    // Two answers ready in the same frame: the first cancels the second.
    HttpRequest refused = Get("/echo");
    // Refused requests need no network, so both results are certain to be ready in the next frame,
    // whatever the timing.
    refused.method = "PUT";
    // Declared ahead of the first Send because its callback needs the id that only the second Send
    // returns. The capture is by reference, so it sees the value assigned later.
    RequestId second = 0;
    client.Send(refused, [&](const Result<HttpResponse>&) { client.Cancel(second); });
    second = client.Send(refused, [&](const Result<HttpResponse>&) { ++cancelledCalls; });
    Frames(3);
    client.Cancel(second);  // already gone: ignored
    // A number not taken from Send is ignored in the same way.
    client.Cancel(12345);

    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsInFlight) {
    int calls = 0;
    {
        // Lives in a block of its own, so that it is destroyed while the counter can still be
        // checked.
        HttpClient doomed;
        doomed.Send(Get("/slow"), [&](const Result<HttpResponse>&) { ++calls; });
        doomed.Send(Get("/slow"), [&](const Result<HttpResponse>&) { ++calls; });
        HttpRequest refused = Get("/echo");
        refused.method = "PUT";
        doomed.Send(refused, [&](const Result<HttpResponse>&) { ++calls; });
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        // FramesUntil would drive the fixture's client, so this one gets its own loop with the
        // same kind of deadline.
        while (received().size() < 2 && Clock::now() < deadline) {
            doomed.BeginFrame(engine);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(received().size(), 2u) << "both are with the server";
        EXPECT_EQ(calls, 1) << "only the refusal was told";
        EXPECT_EQ(doomed.pending(), 2u);
    }
    // Destroying the client ran no further callback: the two requests in flight were dropped
    // silently.
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, WaitAllDrivesUntilNothingIsPending) {
    int calls = 0;
    for (int i = 0; i < 3; ++i)
        client.Send(Get("/echo"), [&](const Result<HttpResponse>&) { ++calls; });
    // The argument is a time limit in seconds; WaitAll runs the frames itself, so no other call is
    // needed.
    client.WaitAll(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(client.pending(), 0u);

    client.Send(Get("/slow"), [&](const Result<HttpResponse>&) { ++calls; });
    const auto start = Clock::now();
    client.WaitAll(0.2);
    // Running out of time does not cancel: the request stays pending. Its callback refers to this
    // test's local counter, so the test relies on the client dropping it when the fixture is
    // destroyed.
    EXPECT_EQ(client.pending(), 1u) << "gives up when the time is up";
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
