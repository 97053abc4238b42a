#pragma once
// One request on its curl easy handle: the options, the buffers curl reads from and writes to,
// and the response made from curl's result. Owned by HttpClient, which adds it to its multi
// handle and removes it again before destroying it.
#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "engine/http/HttpClient.h"

namespace engine::http_detail {

class Transfer {
public:
    Transfer(RequestId id, HttpRequest request, HttpClient::Done done);
    ~Transfer();  // the handle must no longer be in a multi handle
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Checks the request and sets the easy handle up; a failure says why it is refused.
    Result<void> Prepare();
    // The answer for curl's final result, or the network failure; call once, when it is done.
    Result<HttpResponse> Finish(CURLcode result);

    RequestId id() const { return id_; }
    CURL* handle() const { return easy_; }  // null until Prepare succeeded
    const HttpRequest& request() const { return request_; }
    HttpClient::Done TakeDone() { return std::move(done_); }

private:
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* self);
    static int OnSeek(void* self, curl_off_t offset, int origin);
    Result<void> SetOptions();

    RequestId id_;
    HttpRequest request_;
    HttpClient::Done done_;
    CURL* easy_ = nullptr;
    curl_slist* headerLines_ = nullptr;
    std::size_t readOffset_ = 0;  // bytes of a chunked body handed to curl so far
    std::string body_;
    HttpHeaders headers_;
    std::size_t headerBytes_ = 0;
    const char* abortReason_ = nullptr;  // set when one of our callbacks stopped the transfer
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine::http_detail
