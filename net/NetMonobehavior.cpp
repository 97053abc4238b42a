/*
 * Carries the client's HTTP traffic as routines that run across game frames. Configure supplies
 * the key, servers and environment; Awake points the clock and the configuration store at this
 * game's engine; Start looks up the logging endpoint and starts NetManager. Each request waits
 * frame by frame, then its outcome is packed into a WebRequest and offered to the success or the
 * error callback. POST and GET differ in what counts as success. OnDestroy undoes what Awake set
 * up.
 */
#include "net/NetMonobehavior.h"

#include <iostream>
#include <memory>
#include <optional>
#include <utility>

#include "engine/device/Device.h"
#include "engine/http/PendingRequest.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "net/LocalClock.h"
#include "net/NetManager.h"
#include "net/RemoteConfigManager.h"
#include "net/UrlText.h"

namespace {

using TzNetWork::WebCallback;
using TzNetWork::WebRequest;

// With no answer only url and error are filled. A 404 keeps its code and body and gets "HTTP 404"
// as the error; a 302 gets no error.
WebRequest FinishedRequest(const std::string& url, const engine::Result<engine::HttpResponse>& a) {
    WebRequest www;
    www.url = url;
    if (!a) {
        www.error = a.error();
        return www;
    }
    www.responseCode = a->status;
    www.text = a->body;
    if (a->status >= 400) www.error = "HTTP " + std::to_string(a->status);
    return www;
}

engine::HttpRequest Request(std::string method, std::string url) {
    engine::HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.timeoutSeconds = NetMonobehavior::kTimeoutSeconds;
    return request;
}

// Runs a routine starter; what it throws goes to the standard output and the call returns.
template <class Fn>
void StartGuarded(Fn&& start) {
    // Catches only what is thrown during this call; an exception in a later frame of the routine
    // does not pass through here.
    try {
        start();
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    } catch (...) {
        std::cout << "unknown error while starting a request" << std::endl;
    }
}

}  // namespace

// Has to run before Start, which uses the endpoints and, through NetManager, apiServer straight
// away.
void NetMonobehavior::Configure(const TzNetWork::ServerSettings& settings) {
    accessKey = settings.accessKey;
    eviroment = settings.environment;
    loggingEndpoints = settings.loggingEndpoints;
    apiServer = settings.apiServer;
}

void NetMonobehavior::Awake() {
    ZQSDK_PersistentSingleton::Awake();
    if (Current() != this) return;  // a copy: its object is on its way out
    engine::Device& device = engine().device();
    TzNetWork::SetLocalClock([&device] { return device.localNow(); });
    RemoteConfigManager::UseStore(&engine().store());
}

void NetMonobehavior::OnDestroy() {
    // A discarded copy must not clear the clock and store that the surviving object set up.
    if (Current() != this) return;
    // The clock reads this game's device and the record lives in its store: both end with it.
    TzNetWork::SetLocalClock({});
    RemoteConfigManager::Forget();
}

std::string NetMonobehavior::EndpointFor(const std::string& packageId) const {
    auto it = loggingEndpoints.find(packageId);
    // A package with no entry gets "", which Start passes on as the logging endpoint.
    return it != loggingEndpoints.end() ? it->second : std::string();
}

void NetMonobehavior::Start() {
    const std::string endpoint = EndpointFor(engine().device().packageId());
    engine::log::Info("Start Connect With: {}", TzNetWork::WithoutApiKey(endpoint));
    TzNetWork::NetManager::Instance().Start(endpoint);
}

bool NetMonobehavior::IsOpenPushLog() const {
    // With nothing stored the default 1 means on; a stored value other than 1 reads as off.
    return engine().store().GetInt(kIsOpenPushLogKey, 1) == 1;
}

void NetMonobehavior::SetIsOpenPushLog(bool value) {
    engine().store().SetInt(kIsOpenPushLogKey, value ? 1 : 0);
}

void NetMonobehavior::LoadEvent(const std::string& _keyValue, WebCallback _callbackSuccess,
                                WebCallback _callbackError) {
    std::string url = apiServer + "/api/remote_config.jsp?player_id=" +
                      TzNetWork::PercentEncode(engine().device().deviceUniqueIdentifier());
    // An empty key leaves the parameter out altogether, as in the request NetManager makes at
    // start. Encoding keeps an & inside a key from splitting the query.
    if (!_keyValue.empty()) url += "&key=" + TzNetWork::PercentEncode(_keyValue);
    url += eviroment == Evironment::DEV ? "&environment=DEV" : "&environment=RELEASED";
    // Logged here because the lambda below moves url away.
    engine::log::Info("_url: {}", TzNetWork::WithoutApiKey(url));
    StartGuarded([&] {
        StartRoutine(IEGet(std::move(url), std::move(_callbackSuccess), std::move(_callbackError)));
    });
}

void NetMonobehavior::Get(const std::string& _url, WebCallback _callbackSuccess,
                          WebCallback _callbackFail) {
    StartGuarded(
        [&] { StartRoutine(IEGet(_url, std::move(_callbackSuccess), std::move(_callbackFail))); });
}

void NetMonobehavior::Send(const std::string& _uri, const std::string& _data, bool _isRequireKey,
                           WebCallback _callbackSuccess) {
    StartRoutine(IESend(_uri, _data, _isRequireKey, std::move(_callbackSuccess), {}));
}

// Parameters are taken by value because the routine outlives the call: the copies live in the
// coroutine's frame, where references to the caller's strings could dangle.
engine::Routine NetMonobehavior::IESend(std::string uri, std::string _data, bool _isRequireKey,
                                        WebCallback _callbackSuccess, WebCallback _callbackError) {
    engine::HttpRequest request = Request("POST", uri);
    request.headers = {{"Accept", "text/json"}, {"Content-Type", "application/json"}};
    request.body = std::move(_data);  // the text is UTF-8 already
    request.chunked = true;
    request.maxResponseBytes = kMaxSendAnswerBytes;
    if (_isRequireKey) request.headers.emplace_back("access-key", accessKey);
    // The loop below gives control back each frame instead of blocking the game until the exchange
    // is done.
    engine::PendingRequest exchange(engine().http(), std::move(request));
    while (!exchange.done()) co_await engine::NextFrame();

    const WebRequest www = FinishedRequest(uri, exchange.answer());
    // Only a missing answer counts as failure here: a 500 still goes to the success callback, with
    // error set to "HTTP 500".
    if (!exchange.answer()) {
        if (_callbackError) _callbackError(www);
        engine::log::Warning("{}: {}", TzNetWork::WithoutApiKey(uri), www.error);
        co_return;
    }
    if (_callbackSuccess) _callbackSuccess(www);
    engine::log::Info("Response-Send: {} ", www.text);
}

engine::Routine NetMonobehavior::IEGet(std::string _url, WebCallback _callbackSuccess,
                                       WebCallback _callbackError) {
    engine::HttpRequest request = Request("GET", _url);
    // The key goes with every GET, while IESend adds it only when asked.
    request.headers = {{"access-key", accessKey}};
    request.maxResponseBytes = kMaxAnswerBytes;
    engine::PendingRequest exchange(engine().http(), std::move(request));
    while (!exchange.done()) co_await engine::NextFrame();

    const WebRequest www = FinishedRequest(_url, exchange.answer());
    // Stricter than IESend: 399 succeeds, 400 goes to the error callback. The first test must stay
    // first, since the second reads the answer.
    if (!exchange.answer() || exchange.answer()->status >= 400) {
        if (_callbackError) _callbackError(www);
        engine::log::Warning("{}: {}", TzNetWork::WithoutApiKey(_url), www.error);
        co_return;
    }
    if (_callbackSuccess) _callbackSuccess(www);
    engine::log::Info("Response-Get: {} ", www.text);
}
