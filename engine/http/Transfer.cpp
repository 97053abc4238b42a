/*
 * Carries one HTTP request through curl: it vets the request, turns it into options on an easy
 * handle, collects the answer in callbacks and converts curl's final code into a response or a
 * failure. Prepare must succeed before the handle is driven, and Finish comes after curl is done.
 * Curl keeps raw pointers to this object, its body, header list and error buffer, so a Transfer
 * has to stay at one address throughout. The callbacks fill body_ and headers_, which Finish moves
 * out, and note in abortReason_ why they stopped a transfer.
 */
#include "engine/http/Transfer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

namespace engine::http_detail {

namespace {
// Counted over every answer of one transfer, so the headers of followed redirects use up the same
// 262,144 bytes.
constexpr std::size_t kMaxHeaderBytes = std::size_t{256} << 10;  // all answer headers together
// A day is 86,400,000 ms, which still fits a 32-bit long when SetOptions converts it.
constexpr double kMaxTimeoutSeconds = 24 * 60 * 60;
constexpr long kMaxRedirects = 5;
constexpr const char* kProtocols = "http,https";

bool IsTokenChar(char c) {
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 are where
    // char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsHeaderName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), IsTokenChar);
}

// A line break in a value would let it start a header (or a request) of its own.
bool IsHeaderValue(std::string_view value) {
    // The length 3 is spelled out because the NUL would otherwise end the literal. A NUL has to be
    // refused too, as the line later goes to curl as a C string and would be cut there.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns a view into s, so the result lives no longer than the text behind it; " a b\r\n" gives
// "a b", and blank text gives an empty view.
std::string_view Trim(std::string_view s) {
    const std::string_view space = " \t\r\n";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// curl_slist_append copies the line and returns null on failure without touching the old list.
// Overwriting list only on success keeps the earlier nodes reachable for the destructor to free.
bool Append(curl_slist*& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown) return false;
    list = grown;
    return true;
}
}  // namespace

Transfer::Transfer(RequestId id, HttpRequest request, HttpClient::Done done)
    : id_(id), request_(std::move(request)), done_(std::move(done)) {}

// The easy handle goes first because it still refers to headerLines_. Freeing a null list is
// allowed, so a Transfer that was never prepared can be destroyed too.
Transfer::~Transfer() {
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerLines_);
}

Result<void> Transfer::Prepare() {
    const bool post = request_.method == "POST";
    if (!post && request_.method != "GET") return Fail("unsupported method (GET or POST only)");
    if (!post && (!request_.body.empty() || request_.chunked)) return Fail("a GET carries no body");
    const double timeout = request_.timeoutSeconds;
    // isfinite is needed besides the sign test, since NaN <= 0 is false and would pass.
    if (!std::isfinite(timeout) || timeout <= 0)
        return Fail("the time-out must be positive seconds");
    for (std::size_t i = 0; i < request_.headers.size(); ++i) {
        const auto& [name, value] = request_.headers[i];
        // Only the position is reported: a value may carry a key.
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            return Fail("header " + std::to_string(i + 1) + " is malformed");
        }
    }
    easy_ = curl_easy_init();
    if (!easy_) return Fail("out of memory");
    return SetOptions();
}

Result<void> Transfer::SetOptions() {
    const bool post = request_.method == "POST";
    bool namesExpect = false, namesType = false, namesEncoding = false;
    for (const auto& [name, value] : request_.headers) {
        namesExpect = namesExpect || SameName(name, "Expect");
        namesType = namesType || SameName(name, "Content-Type");
        namesEncoding = namesEncoding || SameName(name, "Transfer-Encoding");
        // "Name;" is curl's way of sending a header with an empty value.
        if (!Append(headerLines_, value.empty() ? name + ";" : name + ": " + value)) {
            return Fail("out of memory");
        }
    }
    // A bare "Name:" removes a header curl would add on its own: no made-up form content type,
    // and no "Expect: 100-continue" that stalls the body until the server answers or a second
    // passes.
    if (post && !namesType && !Append(headerLines_, "Content-Type:")) return Fail("out of memory");
    if (post && !namesExpect && !Append(headerLines_, "Expect:")) return Fail("out of memory");
    if (request_.chunked && !namesEncoding && !Append(headerLines_, "Transfer-Encoding: chunked")) {
        return Fail("out of memory");
    }

    const double seconds = std::min(request_.timeoutSeconds, kMaxTimeoutSeconds);
    // Curl reads 0 as no time-out at all, so a tiny value is raised: 0.0004 s rounds to 0 ms and
    // becomes 1 ms.
    const long timeoutMs = std::max(1L, std::lround(seconds * 1000));
    // The limit becomes a signed curl_off_t below; clamping first keeps a huge size_t from turning
    // negative.
    const std::size_t maxBytes =
        std::min<std::size_t>(request_.maxResponseBytes,
                              static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max()));

    CURLcode rc = CURLE_OK;
    // Keeps the first error: later options are still set, but their results cannot overwrite it.
    auto set = [&rc](CURLcode result) {
        if (rc == CURLE_OK) rc = result;
    };
    set(curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str()));
    set(curl_easy_setopt(easy_, CURLOPT_PRIVATE, static_cast<void*>(this)));
    set(curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_));
    // Signals would interrupt the game's own thread; time-outs work without them.
    set(curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, kProtocols));
    set(curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols));
    set(curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L));
    set(curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs));

    set(curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes)));
    set(curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerLines_));
    set(curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnBody));
    set(curl_easy_setopt(easy_, CURLOPT_WRITEDATA, static_cast<void*>(this)));
    set(curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader));
    set(curl_easy_setopt(easy_, CURLOPT_HEADERDATA, static_cast<void*>(this)));
    // Curl does not copy POSTFIELDS: it points into request_.body, which must stay unchanged until
    // the transfer ends. The size is given separately, so the body may contain NUL bytes.
    if (!post) {
        set(curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L));
    } else if (request_.chunked) {
        // No size given: curl frames what the read callback hands it as chunks.
        set(curl_easy_setopt(easy_, CURLOPT_POST, 1L));
        set(curl_easy_setopt(easy_, CURLOPT_READFUNCTION, &Transfer::OnRead));
        set(curl_easy_setopt(easy_, CURLOPT_READDATA, static_cast<void*>(this)));
        set(curl_easy_setopt(easy_, CURLOPT_SEEKFUNCTION, &Transfer::OnSeek));
        set(curl_easy_setopt(easy_, CURLOPT_SEEKDATA, static_cast<void*>(this)));
    } else {
        set(curl_easy_setopt(easy_, CURLOPT_POST, 1L));
        set(curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request_.body.size())));
        set(curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data()));
    }
    if (rc != CURLE_OK) return Fail(curl_easy_strerror(rc));
    return Done();
}

// An HTTP error status such as 404 is a normal response here; only a curl failure becomes Fail.
// The buffers are moved out, so a second call would not find the answer again.
Result<HttpResponse> Transfer::Finish(CURLcode result) {
    if (result != CURLE_OK) {
        // Curl reports a callback's refusal only as a generic write error, so the recorded reason
        // comes first.
        if (abortReason_) return Fail(abortReason_);
        if (result == CURLE_FILESIZE_EXCEEDED) return Fail("response too large");
        return Fail(errorText_[0] != '\0' ? errorText_ : curl_easy_strerror(result));
    }
    HttpResponse response;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(body_);
    response.headers = std::move(headers_);
    return response;
}

// Curl's callbacks are C: nothing may throw through them, and any count other than the one
// handed in stops the transfer with an error.
std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    // body_ never exceeds the limit, so the subtraction cannot wrap. With a limit of 100 and 60
    // bytes held, 40 more are accepted and 41 are refused. This also covers answers whose length
    // was not announced.
    if (n > t.request_.maxResponseBytes - t.body_.size()) {
        t.abortReason_ = "response too large";
        return 0;
    }
    try {
        t.body_.append(data, n);
    } catch (const std::bad_alloc&) {
        t.abortReason_ = "out of memory";
        return 0;
    }
    return n;
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const std::size_t n = size * count;
    t.headerBytes_ += n;
    if (t.headerBytes_ > kMaxHeaderBytes) {
        t.abortReason_ = "response headers too large";
        return 0;
    }
    std::string_view line = Trim(std::string_view(data, n));
    // Each status line starts a new answer (an interim 100 or a followed redirect): only the
    // final answer's headers are kept.
    if (line.starts_with("HTTP/")) {
        t.headers_.clear();
        return n;
    }
    std::size_t colon = line.find(':');
    // Lines without a name are skipped, among them the blank line that ends the headers; returning
    // n tells curl to go on.
    if (colon == std::string_view::npos || colon == 0) return n;
    try {
        t.headers_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                std::string(Trim(line.substr(colon + 1))));
    } catch (const std::bad_alloc&) {
        t.abortReason_ = "out of memory";
        return 0;
    }
    return n;
}

std::size_t Transfer::OnRead(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    // A 1,000-byte body read through a 400-byte buffer goes out as 400, 400, 200 and then 0.
    const std::size_t n = std::min(size * count, t.request_.body.size() - t.readOffset_);
    std::memcpy(buffer, t.request_.body.data() + t.readOffset_, n);
    t.readOffset_ += n;
    return n;  // 0 ends the body
}

// Curl rewinds the body when it has to send it again (a followed redirect, a retried reuse).
int Transfer::OnSeek(void* self, curl_off_t offset, int origin) {
    auto& t = *static_cast<Transfer*>(self);
    if (origin != SEEK_SET || offset < 0) return CURL_SEEKFUNC_CANTSEEK;
    const auto position = static_cast<std::size_t>(offset);
    // A position equal to the size is valid: the next read returns 0 and the body ends.
    if (position > t.request_.body.size()) return CURL_SEEKFUNC_FAIL;
    t.readOffset_ = position;
    return CURL_SEEKFUNC_OK;
}

}  // namespace engine::http_detail
