#pragma once
// One request in flight for a timed routine: the answer arrives in a frame's network step and the
// routine reads it after that frame's steps (`while (!request.done()) co_await NextFrame();`). A
// routine that ends first (its component destroyed) takes the request with it: it is cancelled.
#include <memory>
#include <optional>
#include <utility>

#include "engine/http/HttpClient.h"

namespace engine {

class PendingRequest {
public:
    PendingRequest(HttpClient& http, HttpRequest request)
        : http_(http), state_(std::make_shared<State>()) {
        id_ = http_.Send(std::move(request),
                         [state = state_](const auto& answer) { state->answer = answer; });
    }
    ~PendingRequest() {
        if (!state_->answer) http_.Cancel(id_);
    }
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    bool done() const { return state_->answer.has_value(); }
    const Result<HttpResponse>& answer() const { return *state_->answer; }

private:
    struct State {
        std::optional<Result<HttpResponse>> answer;
    };
    HttpClient& http_;
    std::shared_ptr<State> state_;
    RequestId id_ = 0;
};

}  // namespace engine
