#pragma once
// The transport: the component that owns every HTTP exchange with the servers. One instance per
// run, kept across scenes; on its first frame it starts the client's conversation (NetManager).
// Requests are routines: they start at once, wait without blocking a frame and finish on the main
// thread in a later frame. Failures are logged and dropped; nothing is retried.
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "net/ServerSettings.h"
#include "net/Singleton.h"
#include "net/WebRequest.h"

class NetMonobehavior : public TzSDK::Singleton::ZQSDK_PersistentSingleton<NetMonobehavior> {
public:
    static constexpr double kTimeoutSeconds = 5;
    // A configuration answer longer than this is a network failure: nothing is changed. The
    // record is under a kilobyte; reading a megabyte of JSON on the main thread takes 80 ms.
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{64} << 10;
    // The answer to a POST is only logged: a longer one is a network failure, and is not read
    // further or logged.
    static constexpr std::size_t kMaxSendAnswerBytes = std::size_t{64} << 10;
    static constexpr const char* kIsOpenPushLogKey = "keyIsOpenPushLog";

    std::string accessKey;                                // the "access-key" header's value
    Evironment eviroment = Evironment::RELEASED;          // named in the configuration request
    std::map<std::string, std::string> loggingEndpoints;  // package identifier to logging URL
    std::string apiServer;                                // the configuration API server

    // The one live transport, or nullptr (Instance() makes one on a new kept object instead).
    static NetMonobehavior* Current() { return _instance.Get(); }

    // Takes the addresses and keys of the build settings.
    void Configure(const TzNetWork::ServerSettings& settings);

    // Stored under "keyIsOpenPushLog" (1 true, 0 false); true when nothing is stored.
    bool IsOpenPushLog() const;
    void SetIsOpenPushLog(bool value);

    // GET of the remote configuration for `_keyValue` ("" for none).
    void LoadEvent(const std::string& _keyValue, TzNetWork::WebCallback _callbackSuccess,
                   TzNetWork::WebCallback _callbackError);
    void Get(const std::string& _url, TzNetWork::WebCallback _callbackSuccess,
             TzNetWork::WebCallback _callbackFail);
    void Send(const std::string& _uri, const std::string& _data, bool _isRequireKey,
              TzNetWork::WebCallback _callbackSuccess);

    // The POST routine: any HTTP status is an answer (success callback); only a network failure
    // takes the failure path.
    engine::Routine IESend(std::string uri, std::string _data, bool _isRequireKey,
                           TzNetWork::WebCallback _callbackSuccess,
                           TzNetWork::WebCallback _callbackError);
    // The GET routine, always with the access key: a status of 400 or more fails too.
    engine::Routine IEGet(std::string _url, TzNetWork::WebCallback _callbackSuccess,
                          TzNetWork::WebCallback _callbackError);

    // The logging endpoint for a package: the table's URL, or "" when it has none.
    std::string EndpointFor(const std::string& packageId) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
