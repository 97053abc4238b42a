#pragma once
// SimulatedPushSdk: the push-messaging SDK of a machine without one. Its dependency check
// completes on a thread of its own with a status chosen up front; messages and tokens arrive when
// a test or the window's development key delivers them.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/PushSdk.h"

namespace engine {

class SimulatedPushSdk : public PushSdk {
public:
    explicit SimulatedPushSdk(DependencyStatus status = DependencyStatus::Available);
    // Waits for the checks still running (held ones are let go); their completions are dropped.
    ~SimulatedPushSdk() override;
    SimulatedPushSdk(const SimulatedPushSdk&) = delete;
    SimulatedPushSdk& operator=(const SimulatedPushSdk&) = delete;

    void CheckAndFixDependenciesAsync(CheckDone done) override;
    void RunOnMainThread(std::function<void()> call) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    int SubscribeMessageReceived(MessageHandler handler) override;
    void UnsubscribeMessageReceived(int subscription) override;
    int SubscribeTokenReceived(TokenHandler handler) override;
    void UnsubscribeTokenReceived(int subscription) override;
    // Runs the calls handed to the main thread and delivers the events, in the order they came.
    void BeginFrame(Engine&) override;

    // ---- the simulation's controls (tests, tools and the window's development key) ----
    // What checks started from now on complete with.
    void SetDependencyStatus(DependencyStatus status) { status_ = status; }
    // While held, checks that are started wait before completing (to test a completion that
    // comes late); letting go lets every waiting one complete.
    void HoldChecks(bool hold);
    // Blocks until every check started so far has completed on its thread. Never on a frame.
    void WaitForChecks();
    // Hands a message or a token to the subscribers on a later BeginFrame.
    void DeliverMessage(PushMessage message);
    void DeliverToken(std::string token);
    // A message with every part filled in, for the development key.
    static PushMessage SampleMessage();

    bool analyticsCollectionEnabled() const { return analyticsCollection_; }
    bool tokenRegistrationOnInitEnabled() const { return tokenRegistration_; }
    // The token this device is given when it registers. A secret: never log it.
    const std::string& token() const { return token_; }
    int messageSubscribers() const { return int(messageHandlers_.size()); }
    int tokenSubscribers() const { return int(tokenHandlers_.size()); }

private:
    struct Check {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinishedChecks();

    DependencyStatus status_;
    bool analyticsCollection_ = false;
    bool tokenRegistration_ = false;
    std::string token_;
    int nextSubscription_ = 1;
    std::vector<std::pair<int, MessageHandler>> messageHandlers_;
    std::vector<std::pair<int, TokenHandler>> tokenHandlers_;
    std::vector<Check> checks_;  // main thread only

    // Shared with the checks' threads.
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::deque<std::function<void()>> mainThreadCalls_;
};

}  // namespace engine
