#pragma once
// Loopback fixtures for HTTP tests: a cpp-httplib server on 127.0.0.1 serving on its own thread,
// a port that refuses connections, and a gate that holds a slow handler until the test ends.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace httptest {

// Serves the routes from the moment it is built until it is destroyed. Destroy every client
// first: the server waits for connections still held open.
class LoopbackServer {
public:
    // `server` may be an httplib::SSLServer, with "https" as the scheme of its addresses.
    explicit LoopbackServer(
        const std::function<void(httplib::Server&)>& addRoutes,
        std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
        std::string scheme = "http")
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        if (!server_->is_valid()) return;
        addRoutes(*server_);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // Stopping a server that has not started listening yet would not stop it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const { return server_->is_running(); }
    std::string Url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = -1;
    std::thread thread_;
};

// A loopback port bound but never listened on, so a connection to it is refused at once (and
// no other test can take it while this lives).
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }  // 0 when no port could be had

private:
    int fd_ = -1;
    int port_ = 0;
};

// Holds server handlers until opened (or a bound passes), so a slow answer costs no test time.
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void WaitUpTo(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, limit, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace httptest
