#pragma once
// Network-layer test kit: a loopback server that records what it is sent, and a small game whose
// only scene makes the transport, stepped at real-time pace while requests are in flight.
#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/device/FakeDevice.h"
#include "engine/http/HttpClient.h"
#include "net/NetManager.h"
#include "net/NetMonobehavior.h"
#include "net/RemoteConfigManager.h"
#include "net/ServerSettings.h"
#include "tests/engine/http/LoopbackServer.h"

namespace nettest {

// One request as the server saw it.
struct Seen {
    std::string method;
    std::string path;
    std::string target;  // path and query as sent
    httplib::Params params;
    httplib::Headers headers;
    std::string body;

    bool Has(const std::string& header) const { return headers.count(header) > 0; }
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
    std::string Param(const std::string& name) const {
        auto it = params.find(name);
        return it == params.end() ? "" : it->second;
    }
};

using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

// Records every GET and POST; `answer` writes the response (by default 200 with "{}").
class RecordingServer {
public:
    explicit RecordingServer(Answer answer = {})
        : answer_(answer ? std::move(answer) : Answer([](const auto&, auto& res) {
              res.set_content("{}", "application/json");
          })),
          server_([this](httplib::Server& s) {
              auto handle = [this](const httplib::Request& req, httplib::Response& res) {
                  {
                      std::lock_guard lock(mutex_);
                      seen_.push_back(
                          {req.method, req.path, req.target, req.params, req.headers, req.body});
                  }
                  answer_(req, res);
              };
              s.Get(".*", handle);
              s.Post(".*", handle);
          }) {}

    bool running() const { return server_.running(); }
    std::string Url(const std::string& path) const { return server_.Url(path); }
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<Seen> seenAt(const std::string& path) const {
        std::vector<Seen> out;
        for (auto& s : seen())
            if (s.path == path) out.push_back(s);
        return out;
    }

private:
    Answer answer_;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    httptest::LoopbackServer server_;  // last: stops before the rest goes
};

// Settings that point every server address at `server`.
inline TzNetWork::ServerSettings SettingsFor(const RecordingServer& server,
                                             const std::string& package = "com.example.app") {
    TzNetWork::ServerSettings s;
    s.apiServer = server.Url("");
    s.accessKey = "0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d";
    s.loggingEndpoints[package] = server.Url("/?apikey=Lk9ZqT2mWx7RbV4nPc8sYd3hFj6gAe5u");
    return s;
}

// A game whose one scene makes the transport on an object of its own.
class NetGame {
public:
    explicit NetGame(TzNetWork::ServerSettings settings,
                     std::function<void(engine::Platform&)> prepare = {}) {
        auto platform = engine::Platform::CreateForTests();
        if (prepare) prepare(*platform);
        game_ = std::make_unique<engine::Game>(
            std::move(platform), std::vector<engine::SceneBuilder>{[settings](engine::Engine& e) {
                e.CreateObject("NetMonobehavior")
                    ->AddComponent<NetMonobehavior>()
                    ->Configure(settings);
            }});
        game_->Boot(0);
    }
    ~NetGame() { TzNetWork::NetManager::Destroy(); }

    engine::Game& game() { return *game_; }
    engine::Engine& engine() { return game_->engine(); }
    engine::FakeDevice& device() {
        return static_cast<engine::FakeDevice&>(*game_->platform().device);
    }
    engine::Store& store() { return *game_->platform().store; }
    NetMonobehavior& transport() { return *NetMonobehavior::Current(); }

    void Frame() { game_->Frame(engine::Game::kHeadlessFrame); }
    // Frames at real-time pace until no request is pending (at least one frame), or `seconds`
    // of wall time, as a script's `settle`; returns the frames run.
    int Settle(double seconds = 10) {
        const auto before = engine().time.frameCount;
        engine::HeadlessDriver(*game_).Settle(seconds);
        return int(engine().time.frameCount - before);
    }

private:
    std::unique_ptr<engine::Game> game_;
};

}  // namespace nettest
