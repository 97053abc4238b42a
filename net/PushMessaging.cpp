#include "net/PushMessaging.h"

#include <utility>

#include "engine/log/Log.h"

PushMessaging::PushMessaging(const PushMessaging& other)
    : engine::Behaviour<PushMessaging>(other), isInitPush(other.isInitPush.load()) {}

void PushMessaging::Awake() {
    if (current && current != this) {
        engine().DestroyImmediate(&object());
        return;
    }
    current = this;
}

void PushMessaging::Start() {
    engine::PushSdk* sdk = engine().services.push;
    if (!sdk) {
        engine::log::Error("Push messaging has no push SDK to start");
        return;
    }
    // The check completes on the SDK's thread, where nothing of this component may be touched:
    // all it does there is hand the status to the main thread. The component is held weakly, so
    // one torn down before the check completes is simply not called, and nothing points at it.
    engine::Ref<PushMessaging> self(this);
    sdk->CheckAndFixDependenciesAsync(
        [sdk, self = std::move(self)](engine::DependencyStatus status) mutable {
            sdk->RunOnMainThread([sdk, self = std::move(self), status] {
                if (PushMessaging* alive = self.Get()) alive->OnDependenciesChecked(*sdk, status);
            });
        });
}

void PushMessaging::OnDependenciesChecked(engine::PushSdk& sdk, engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available) {
        engine::log::Error("Could not resolve all dependencies of the push service: {}",
                           engine::DependencyStatusName(status));
        return;
    }
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetTokenRegistrationOnInitEnabled(true);
    // The handlers check the component is alive as well, though teardown unsubscribes them.
    engine::Ref<PushMessaging> self(this);
    messageSubscription_ =
        sdk.SubscribeMessageReceived([self](engine::PushSdk& sender, const engine::PushMessage& e) {
            if (PushMessaging* alive = self.Get()) alive->OnMessageReceived(sender, e);
        });
    tokenSubscription_ =
        sdk.SubscribeTokenReceived([self](engine::PushSdk& sender, const std::string& token) {
            if (PushMessaging* alive = self.Get()) alive->OnTokenReceived(sender, token);
        });
    sdk_ = &sdk;
    engine::log::Info("Push messaging is initialised");
    isInitPush = true;
}

void PushMessaging::OnDestroy() {
    if (!isInitPush || !sdk_) return;
    sdk_->UnsubscribeMessageReceived(messageSubscription_);
    sdk_->UnsubscribeTokenReceived(tokenSubscription_);
}

void PushMessaging::OnTokenReceived(engine::PushSdk&, const std::string&) {
    engine::log::Info("Received Registration Token: ");
}

void PushMessaging::OnMessageReceived(engine::PushSdk&, const engine::PushMessage& e) {
    engine::log::Info("Received a new message");
    if (e.notification) {
        engine::log::Info("title: {}", e.notification->title);
        engine::log::Info("body: {}", e.notification->body);
    }
    if (!e.from.empty()) engine::log::Info("from: {}", e.from);
    if (e.link) engine::log::Info("link: {}", *e.link);
    if (!e.data.empty()) {
        engine::log::Info("data:");
        for (const auto& [key, value] : e.data) engine::log::Info("  {}: {}", key, value);
    }
}
