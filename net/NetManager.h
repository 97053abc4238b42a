#pragma once
// The client's identity values, its logging endpoint and its conversation with the servers: the
// user notification and the remote configuration at start, messages turned into POSTs after.
#include <memory>
#include <string>

#include "net/CSMessage.h"
#include "net/OnCallback.h"
#include "net/WebRequest.h"

namespace TzNetWork {

class NetManager {
public:
    std::string uri;  // the logging endpoint
    std::string platform = "PC";
    std::string version = "1.0";
    std::string country = "EN";
    // A remote configuration answer has been accepted in this run (OnCallback was raised for it),
    // so a component that wakes later can still take its settings.
    bool remoteConfigAccepted = false;

    // Raised after a remote configuration has been accepted.
    static inline OnCallbackSuccessful OnCallback;

    static NetManager& Instance();  // created with the defaults on first access
    static void Destroy();          // the next Instance() is a fresh one

    // Sets the identity values and the endpoint, then sends the user notification and asks for
    // the remote configuration (both in flight at once).
    void Start(const std::string& uri);
    // Diagnostics, then a POST of the wire form to `uri`, without the access-key header.
    void Send(const CSMessage& message);
    // The same to `_url`, with the access-key header when `_isRequired`.
    void Send(const std::string& _url, bool _isRequired, const CSMessage& message);
    // The same; `callbackSuccess` runs when an answer arrives (any status).
    void Send(const std::string& _url, bool _isRequired, const CSMessage& message,
              WebCallback callbackSuccess);

    void SendNotifyUser();
    void LoadRemoteConfig(const std::string& _keyValue);
    void CallbackSuccess(const WebRequest& www);
    void CallbackFail(const WebRequest& www);
};

}  // namespace TzNetWork
