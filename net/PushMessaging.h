#pragma once
// PushMessaging: brings the push-messaging SDK up when the game starts (dependency check,
// analytics collection, token registration) and writes the messages and tokens it receives to the
// log. It shows nothing, opens no link and keeps no message. Put it on an object of its own: a
// second one destroys its whole object at once as it wakes.
#include <atomic>
#include <string>

#include "engine/core/Engine.h"
#include "engine/sdk/PushSdk.h"

class PushMessaging : public engine::Behaviour<PushMessaging> {
public:
    PushMessaging() = default;
    // A copy keeps the flag's value; it holds no subscriptions of the original.
    PushMessaging(const PushMessaging& other);

    static inline engine::Ref<PushMessaging> current;  // the one live instance
    // True once the SDK is set up and both handlers are subscribed. Atomic because the SDK's
    // check completes on another thread, though its completion step runs on the main thread.
    std::atomic<bool> isInitPush{false};

    // "Received Registration Token: " and nothing of the token, which is a secret.
    virtual void OnTokenReceived(engine::PushSdk& sender, const std::string& token);
    // The message, one log line each: the heading, title and body, sender, link and data entries.
    virtual void OnMessageReceived(engine::PushSdk& sender, const engine::PushMessage& e);

    void Subscribe() {}
    void UnSubcribe() {}

protected:
    void Awake() override;      // the single-instance guard
    void Start() override;      // starts the dependency check
    void OnDestroy() override;  // unsubscribes both handlers, when they were subscribed

private:
    // The completion step, on the main thread; never runs once this component is gone.
    void OnDependenciesChecked(engine::PushSdk& sdk, engine::DependencyStatus status);

    engine::PushSdk* sdk_ = nullptr;  // the SDK it subscribed to; set with isInitPush
    int messageSubscription_ = 0;
    int tokenSubscription_ = 0;
};
