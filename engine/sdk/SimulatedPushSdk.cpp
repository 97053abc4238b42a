/*
 * Dependency checks complete on worker threads, while messages and tokens are queued as calls that
 * BeginFrame runs on the main thread, so no subscriber hears of one before a frame. The mutex
 * covers the queue and the hold flag, which the workers may touch. The subscriber lists, the
 * switches and the list of checks have no lock and rely on staying on one thread.
 */
#include "engine/sdk/SimulatedPushSdk.h"

#include <algorithm>
#include <exception>
#include <random>

#include "engine/log/Log.h"

namespace engine {

namespace {
// A registration token shaped like a real one: long, random, different on every run.
std::string NewToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token = "sim:";
    for (int i = 0; i < 64; ++i) token += kDigits[digit(random)];
    return token;
}

template <class Handlers>
void Remove(Handlers& handlers, int subscription) {
    std::erase_if(handlers, [&](const auto& h) { return h.first == subscription; });
}

template <class Handlers>
bool Subscribed(const Handlers& handlers, int subscription) {
    return std::any_of(handlers.begin(), handlers.end(),
                       [&](const auto& h) { return h.first == subscription; });
}
}  // namespace

SimulatedPushSdk::SimulatedPushSdk(DependencyStatus status) : status_(status), token_(NewToken()) {}

SimulatedPushSdk::~SimulatedPushSdk() {
    // Letting go comes first: a held check never ends, so joining it would block for good.
    HoldChecks(false);
    WaitForChecks();
}

void SimulatedPushSdk::CheckAndFixDependenciesAsync(CheckDone done) {
    JoinFinishedChecks();
    // Owned by both the thread and its entry, so the flag outlives moves of the entry inside the
    // vector.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    const DependencyStatus status = status_;
    // The thread reads nothing of the SDK but the hold gate; `done` decides what to hand over.
    std::thread thread([this, status, finished, done = std::move(done)] {
        {
            // The lock ends with this block because the completion may call RunOnMainThread, which
            // takes the same non-recursive mutex.
            std::unique_lock lock(mutex_);
            released_.wait(lock, [this] { return !held_; });
        }
        try {
            if (done) done(status);
        } catch (const std::exception& ex) {
            log::Error("The push SDK's dependency check completion failed: {}", ex.what());
        } catch (...) {
            log::Error("The push SDK's dependency check completion failed");
        }
        finished->store(true);
    });
    checks_.push_back({std::move(thread), std::move(finished)});
}

void SimulatedPushSdk::RunOnMainThread(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    mainThreadCalls_.push_back(std::move(call));
}

void SimulatedPushSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    analyticsCollection_ = enabled;
}

void SimulatedPushSdk::SetTokenRegistrationOnInitEnabled(bool enabled) {
    // Only a change from off to on delivers the token: on, off, on delivers twice, on, on just
    // once.
    const bool registers = enabled && !tokenRegistration_;
    tokenRegistration_ = enabled;
    if (registers) DeliverToken(token_);
}

int SimulatedPushSdk::SubscribeMessageReceived(MessageHandler handler) {
    // Both lists draw on one counter: after message subscription 1 comes token subscription 2, so
    // the numbers never collide.
    messageHandlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

void SimulatedPushSdk::UnsubscribeMessageReceived(int subscription) {
    Remove(messageHandlers_, subscription);
}

int SimulatedPushSdk::SubscribeTokenReceived(TokenHandler handler) {
    tokenHandlers_.emplace_back(nextSubscription_, std::move(handler));
    return nextSubscription_++;
}

void SimulatedPushSdk::UnsubscribeTokenReceived(int subscription) {
    Remove(tokenHandlers_, subscription);
}

void SimulatedPushSdk::BeginFrame(Engine&) {
    JoinFinishedChecks();
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(mutex_);
        // The calls are taken out under the lock but run without it, so they can post more without
        // deadlock.
        calls.swap(mainThreadCalls_);
    }
    // Calls posted while these run wait for the next frame.
    for (auto& call : calls) {
        // A failing call does not stop those behind it, but one call covers a whole message, so a
        // throwing handler cuts off that message's later handlers.
        try {
            call();
        } catch (const std::exception& ex) {
            log::Error("A push SDK call on the main thread failed: {}", ex.what());
        } catch (...) {
            log::Error("A push SDK call on the main thread failed");
        }
    }
}

void SimulatedPushSdk::HoldChecks(bool hold) {
    {
        std::lock_guard lock(mutex_);
        held_ = hold;
    }
    if (!hold) released_.notify_all();
}

void SimulatedPushSdk::WaitForChecks() {
    for (auto& check : checks_)
        if (check.thread.joinable()) check.thread.join();
    checks_.clear();
}

void SimulatedPushSdk::JoinFinishedChecks() {
    for (auto& check : checks_)
        if (check.finished->load() && check.thread.joinable()) check.thread.join();
    // A joined thread is no longer joinable, which marks its entry as done; destroying a joinable
    // one would terminate the process.
    std::erase_if(checks_, [](const Check& c) { return !c.thread.joinable(); });
}

void SimulatedPushSdk::DeliverMessage(PushMessage message) {
    RunOnMainThread([this, message = std::move(message)] {
        // The copy lets a handler subscribe or unsubscribe during delivery: one removed by an
        // earlier handler is skipped below, one added waits for the next message.
        auto handlers = messageHandlers_;
        for (auto& [id, handler] : handlers)
            if (Subscribed(messageHandlers_, id)) handler(*this, message);
    });
}

void SimulatedPushSdk::DeliverToken(std::string token) {
    RunOnMainThread([this, token = std::move(token)] {
        auto handlers = tokenHandlers_;
        for (auto& [id, handler] : handlers)
            if (Subscribed(tokenHandlers_, id)) handler(*this, token);
    });
}

PushMessage SimulatedPushSdk::SampleMessage() {
    PushMessage m;
    m.notification = PushNotification{"Missing Line", "A new picture is waiting for you"};
    m.from = "simulated-push";
    m.link = "https://example.com/missingline";
    m.data = {{"level", "12"}, {"campaign", "sample"}};
    return m;
}

}  // namespace engine
