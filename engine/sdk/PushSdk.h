#pragma once
// PushSdk: what the game asks of the platform's push-messaging SDK (with the analytics SDK's one
// switch): the dependency check, the two switches, and the message and token events.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// What the dependency check completes with. Available, or why the SDK cannot run.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,        // the platform's services are switched off
    UnavailableInvalid,         // they are installed but broken
    UnavailableMissing,         // they are not installed
    UnavailablePermission,      // the app may not use them
    UnavailableUpdating,        // they are being updated right now
    UnavailableUpdaterequired,  // they are too old and must be updated
    UnavailableOther,           // any other reason
};

// The status's name as written above ("Available", "UnavailableMissing", ...).
std::string_view DependencyStatusName(DependencyStatus status);
// The status of that exact name; nullopt for any other text.
std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

struct PushNotification {
    std::string title;
    std::string body;
};

// One message as the SDK hands it over. Transient: handlers copy what they keep.
struct PushMessage {
    std::optional<PushNotification> notification;
    std::string from;                                       // the sender; may be empty
    std::optional<std::string> link;                        // the link's text form
    std::vector<std::pair<std::string, std::string>> data;  // key, value; in the sender's order
};

// The platform owns one, sets engine.services.push to it and registers it with AddSystem. Every
// call is for the main thread except RunOnMainThread, and every event reaches its handlers on the
// main thread, inside a BeginFrame after the call that caused it has returned.
class PushSdk : public System {
public:
    using CheckDone = std::function<void(DependencyStatus)>;
    using MessageHandler = std::function<void(PushSdk& sender, const PushMessage& message)>;
    using TokenHandler = std::function<void(PushSdk& sender, const std::string& token)>;

    // Checks that the SDK can run, repairing what it can. `done` runs once, ON ANOTHER THREAD,
    // after this call has returned; hand anything it touches over with RunOnMainThread.
    virtual void CheckAndFixDependenciesAsync(CheckDone done) = 0;
    // Callable from any thread: `call` runs on the main thread inside a later BeginFrame. Calls
    // still waiting when the SDK goes are dropped.
    virtual void RunOnMainThread(std::function<void()> call) = 0;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // When enabled, the device registers for messages at once and its token is delivered.
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;

    // Each returns a subscription id (never 0) for the matching Unsubscribe; unknown ids and 0 are
    // ignored there. A handler unsubscribed while events are being delivered gets no more.
    virtual int SubscribeMessageReceived(MessageHandler handler) = 0;
    virtual void UnsubscribeMessageReceived(int subscription) = 0;
    virtual int SubscribeTokenReceived(TokenHandler handler) = 0;
    virtual void UnsubscribeTokenReceived(int subscription) = 0;
};

}  // namespace engine
