/*
 * Runs HTTP requests side by side on one curl multi handle and reports each outcome through its
 * callback. A request sits in active_ while curl works on it, in ready_ once its outcome is known,
 * and in a local batch while callbacks are being run; a refused one goes straight to ready_. Drive
 * makes one round of this, once per frame or repeatedly from WaitAll. Cancel and pending must look
 * in all three places.
 */
#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <thread>

#include "engine/http/LoggedUrl.h"
#include "engine/http/Transfer.h"
#include "engine/log/Log.h"

namespace engine {

using http_detail::LoggedUrl;
using http_detail::Transfer;

namespace {
// curl_global_init is not safe to race with other curl calls; the first client does it once.
void InitCurlOnce() {
    // A function-local static is initialised once, even with several threads arriving together. A
    // failed start is therefore logged once and not tried again.
    static const bool ready = [] {
        const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) {
            log::Error("HTTP: libcurl failed to start: {}", curl_easy_strerror(rc));
            return false;
        }
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        if ((info->features & CURL_VERSION_ASYNCHDNS) == 0) {
            log::Warning("HTTP: this libcurl resolves host names synchronously; a frame may wait");
        }
        return true;
    }();
    (void)ready;
}

// Info, not a warning: the caller knows whether a failed request matters and says so itself.
void LogFailure(const char* what, const std::string& method, const std::string& loggedUrl,
                const std::string& why) {
    log::Info("HTTP {} {} {}: {}", method, loggedUrl, what, why);
}
}  // namespace

HttpClient::HttpClient() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) log::Error("HTTP: no curl multi handle; every request will fail");
}

HttpClient::~HttpClient() {
    // Handles leave the multi handle before their transfers are destroyed, and the multi handle is
    // cleaned up last. Without a multi handle active_ is empty, because Send refuses every request
    // then.
    for (auto& [id, transfer] : active_) curl_multi_remove_handle(multi_, transfer->handle());
    active_.clear();
    ready_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

RequestId HttpClient::Send(HttpRequest request, Done done) {
    // Ids count up and are not reused, so cancelling a finished request cannot hit a newer one.
    const RequestId id = nextId_++;
    auto transfer = std::make_unique<Transfer>(id, std::move(request), std::move(done));
    Result<void> started = multi_ ? transfer->Prepare() : Fail("the HTTP client could not start");
    if (started) {
        const CURLMcode rc = curl_multi_add_handle(multi_, transfer->handle());
        if (rc != CURLM_OK) started = Fail(curl_multi_strerror(rc));
    }
    if (!started) {
        // Told through the callback like any failure, on a later frame, so callers have one path.
        std::string url = LoggedUrl(transfer->request().url);
        LogFailure("refused", transfer->request().method, url, started.error());
        ready_.push_back({id, transfer->TakeDone(), Fail(started.error()), std::move(url)});
        return id;
    }
    // Only transfers curl has accepted get here, so an entry in active_ is also attached to the
    // multi handle. Whoever erases one must detach it first.
    active_.emplace(id, std::move(transfer));
    return id;
}

void HttpClient::Cancel(RequestId id) {
    if (auto it = active_.find(id); it != active_.end()) {
        curl_multi_remove_handle(multi_, it->second->handle());
        active_.erase(it);
        return;
    }
    auto matches = [id](const Completion& c) { return c.id == id; };
    std::erase_if(ready_, matches);
    // Set only while callbacks run. The completion being run has already left the batch, so a
    // callback that cancels its own id changes nothing.
    if (delivering_) std::erase_if(*delivering_, matches);
}

std::size_t HttpClient::pending() const {
    return active_.size() + ready_.size() + (delivering_ ? delivering_->size() : 0);
}

void HttpClient::BeginFrame(Engine&) {
    Drive();
}

void HttpClient::Drive() {
    if (multi_ && !active_.empty()) {
        int running = 0;
        const CURLMcode rc = curl_multi_perform(multi_, &running);
        if (rc != CURLM_OK) {
            log::Error("HTTP: curl_multi_perform failed: {}", curl_multi_strerror(rc));
        }
        // Runs even after an error above, so that transfers which did finish are still reported.
        CollectFinished();
    }
    // Outside the condition, because refused requests wait in ready_ even when no transfer is
    // active.
    Deliver();
}

void HttpClient::CollectFinished() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message is gone once its handle leaves the multi handle: copy what it says first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        // The private pointer leads from curl's handle back to its Transfer, whose id finds the
        // map entry to erase.
        auto it = active_.find(static_cast<Transfer*>(static_cast<void*>(owner))->id());
        curl_multi_remove_handle(multi_, easy);
        if (it == active_.end()) continue;
        Transfer& transfer = *it->second;
        Result<HttpResponse> response = transfer.Finish(result);
        std::string url = LoggedUrl(transfer.request().url);
        if (!response) LogFailure("failed", transfer.request().method, url, response.error());
        // Callback, response and address are moved out before the erase below, which destroys the
        // transfer and leaves the reference dangling.
        ready_.push_back({transfer.id(), transfer.TakeDone(), std::move(response), std::move(url)});
        active_.erase(it);
    }
}

void HttpClient::Deliver() {
    // Only what is ready now: requests that callbacks send (and refusals among them) are told on
    // a later frame. Cancel also looks into this batch, so a callback can cancel a later one.
    std::deque<Completion> batch;
    batch.swap(ready_);
    delivering_ = &batch;
    while (!batch.empty()) {
        // Taken out of the batch before the call, so the callback may cancel others or ask for
        // pending() without touching the completion in use.
        Completion c = std::move(batch.front());
        batch.pop_front();
        if (!c.done) continue;
        // An exception stops here, so one failing callback neither keeps the rest of the batch
        // from running nor skips the reset of delivering_.
        try {
            c.done(c.response);
        } catch (const std::exception& ex) {
            log::Error("HTTP completion for {} failed: {}", c.loggedUrl, ex.what());
        } catch (...) {
            log::Error("HTTP completion for {} failed", c.loggedUrl);
        }
    }
    // The batch ends with this function; a pointer left behind would make Cancel and pending read
    // a dead object.
    delivering_ = nullptr;
}

void HttpClient::WaitAll(double seconds) {
    using Clock = std::chrono::steady_clock;
    // Negative, infinite and NaN limits become 0, which still makes one round before returning.
    const double limit = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(limit));
    for (;;) {
        Drive();
        if (pending() == 0) return;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return;
        // Rounded up so that a remainder of 0.3 ms waits 1 ms instead of spinning with a wait of
        // 0.
        const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        // Capped at 50 ms a round: with 120 ms left, the waits are at most 50, 50 and about 20.
        const int waitMs = static_cast<int>(std::min<decltype(leftMs)>(leftMs, 50));
        if (multi_ && !active_.empty()) {
            curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        }
    }
}

}  // namespace engine
