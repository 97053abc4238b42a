/*
 * Holds the single manager that knows who the client is and where reports go, and drives its talk
 * with the servers. Start fills the identity values, then launches the user notification and the
 * remote configuration request. Send turns a message into text and hands it to the transport as a
 * routine. Configuration answers come back through the two callback methods; an accepted one sets
 * a flag and raises OnCallback.
 */
#include "net/NetManager.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "net/CSNotifyUser.h"
#include "net/CSRemoteConfig.h"
#include "net/LocalClock.h"
#include "net/NetMonobehavior.h"

namespace TzNetWork {

namespace {

std::unique_ptr<NetManager>& TheInstance() {
    static std::unique_ptr<NetManager> instance;
    return instance;
}

// The sender's diagnostic lines are wrapped in this colour, as the logging console shows them.
void Diagnostic(const std::string& text) {
    // The text is an argument, not the format, because JSON is full of braces.
    engine::log::Warning("<color=#0092cc>{}</color>", text);
}

std::string LocalDateTimeText(const engine::LocalDateTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                       t.minute, t.second);
}

NetMonobehavior& Transport() {
    NetMonobehavior* transport = NetMonobehavior::Instance();
    // Send catches this and logs it; Start, SendNotifyUser and LoadRemoteConfig let it reach their
    // caller.
    if (!transport) throw std::runtime_error("no transport is running");
    return *transport;
}

}  // namespace

NetManager& NetManager::Instance() {
    auto& instance = TheInstance();
    if (!instance) instance = std::make_unique<NetManager>();
    return *instance;
}

void NetManager::Destroy() {
    // OnCallback is static, so its handlers outlive the instance, while remoteConfigAccepted
    // starts again at false.
    TheInstance().reset();
}

void NetManager::Start(const std::string& endpoint) {
    engine::Device& device = Transport().engine().device();
    uri = endpoint;
    version = device.versionText();
    platform = "android";
    country = device.regionName();
    // Must come after the assignments above: the notification copies version, platform and
    // country.
    SendNotifyUser();
    LoadRemoteConfig("");
}

void NetManager::Send(const CSMessage& message) {
    Send(uri, false, message, {});
}

void NetManager::Send(const std::string& _url, bool _isRequired, const CSMessage& message) {
    Send(_url, _isRequired, message, {});
}

void NetManager::Send(const std::string& _url, bool _isRequired, const CSMessage& message,
                      WebCallback callbackSuccess) {
    try {
        Diagnostic(LocalDateTimeText(LocalClock()));
        Diagnostic(message.TypeName());
        std::string wire = message.WireForm();
        Diagnostic(wire);
        // Fetched after the wire text is logged, so the diagnostics appear even when no transport
        // is running.
        NetMonobehavior& transport = Transport();
        transport.StartRoutine(
            transport.IESend(_url, std::move(wire), _isRequired, std::move(callbackSuccess), {}));
    } catch (const std::exception& e) {
        Diagnostic(std::string("Send --- Exception: ") + e.what());
    }
}

void NetManager::SendNotifyUser() {
    NetMonobehavior& transport = Transport();
    engine::Device& device = transport.engine().device();
    const std::string id = device.deviceUniqueIdentifier();
    // Milliseconds 86401500 and id "ab" give "86401500ab".
    const std::string requestId = std::to_string(MillisecondsSinceEpoch(LocalClock())) + id;
    CSNotifyUser notify(requestId, id, id, version, platform, country, device.timeZoneName());
    notify.Send(transport.apiServer + "/api/user.jsp", true);
}

void NetManager::LoadRemoteConfig(const std::string& _keyValue) {
    // The handlers reach the manager through Instance, so a Destroy in between cannot leave
    // them pointing at a gone one.
    Transport().LoadEvent(
        _keyValue, [](const WebRequest& www) { Instance().CallbackSuccess(www); },
        [](const WebRequest& www) { Instance().CallbackFail(www); });
}

void NetManager::CallbackSuccess(const WebRequest& www) {
    // A coarse filter: an answer without "data" somewhere in it is dropped with no log line and no
    // event.
    if (www.text.empty() || www.text.find("data") == std::string::npos) return;
    CSRemoteConfig remote;
    engine::log::Info("---------------callback true");
    if (auto accepted = remote.OnData(www.text); !accepted) {
        engine::log::Warning("failed remote callback: {}", accepted.error());
        return;
    }
    // Set before raising, so a handler that checks the flag sees true. A later rejected answer
    // leaves it set.
    remoteConfigAccepted = true;
    if (OnCallback.HasHandlers()) OnCallback.Raise();
}

void NetManager::CallbackFail(const WebRequest& www) {
    // The text is empty when no answer arrived; IEGet logs the error itself.
    engine::log::Info("failed remote callback: {}", www.text);
}

}  // namespace TzNetWork
