#pragma once
// A misbehaving HTTP server on 127.0.0.1 for tests and benchmarks: plain sockets, so it can do
// what a well-behaved server library never does (say nothing, trickle a body, reset the
// connection halfway through a body). It listens on a port of the system's choosing from the
// moment it is built until it is destroyed; each connection is served on a thread of its own and
// answers one request, as `serve` says, then closes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// One request as the server read it.
struct FaultRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string path;    // the target without its query
    std::string head;    // the request line and headers, as sent
    std::string body;
};

// What the server does with a request.
struct FaultReply {
    enum class Kind {
        Answer,   // the whole answer at once
        Silent,   // reads the request, then never writes a byte
        Trickle,  // the status line and headers, then the body one byte every `trickleSeconds`
        Reset,    // the headers and half the body, then a TCP reset
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    double trickleSeconds = 1.0;

    static FaultReply With(int status, std::string contentType, std::string body) {
        FaultReply r;
        r.status = status;
        r.contentType = std::move(contentType);
        r.body = std::move(body);
        return r;
    }
};

class FaultServer {
public:
    using Serve = std::function<FaultReply(const FaultRequest&)>;

    explicit FaultServer(Serve serve) : serve_(std::move(serve)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) return;
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 64) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~FaultServer() {
        stopping_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (std::thread& t : workers) t.join();
        if (listener_ >= 0) ::close(listener_);
    }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<FaultRequest> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int SeenAt(const std::string& path) const {
        int n = 0;
        for (const FaultRequest& r : seen()) n += r.path == path;
        return n;
    }

private:
    static constexpr int kPollMs = 20;

    void AcceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] {
                Handle(fd);
                ::close(fd);
            });
        }
    }

    // Waits up to `ms` for the socket to be readable; false when it is not (or we stop).
    bool Readable(int fd, int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) > 0) return true;
            if (std::chrono::steady_clock::now() >= until) return false;
        }
        return false;
    }

    // Reads the request (head, and a Content-Length or chunked body); false when it never came.
    bool ReadRequest(int fd, FaultRequest& request) {
        std::string data;
        char buffer[16384];
        std::size_t headEnd = std::string::npos;
        auto more = [&] {
            if (!Readable(fd, 5000)) return false;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, std::size_t(n));
            return true;
        };
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
            if (!more()) return false;
        request.head = data.substr(0, headEnd + 2);
        std::string body = data.substr(headEnd + 4);
        const std::string line = request.head.substr(0, request.head.find("\r\n"));
        const std::size_t space = line.find(' ');
        request.method = line.substr(0, space);
        request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
        request.path = request.target.substr(0, request.target.find('?'));
        std::string lower = request.head;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (lower.find("transfer-encoding: chunked") != std::string::npos) {
            while (body.find("0\r\n\r\n") == std::string::npos) {
                const std::size_t had = data.size();
                if (!more()) return false;
                body += data.substr(had);
            }
        } else if (std::size_t at = lower.find("content-length:"); at != std::string::npos) {
            const std::size_t length = std::stoul(lower.substr(at + 15));
            while (body.size() < length) {
                const std::size_t had = data.size();
                if (!more()) return false;
                body += data.substr(had);
            }
        }
        request.body = std::move(body);
        return true;
    }

    bool Write(int fd, const char* data, std::size_t size) {
        while (size > 0 && !stopping_) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= std::size_t(n);
        }
        return size == 0;
    }
    bool Write(int fd, const std::string& s) { return Write(fd, s.data(), s.size()); }

    void Handle(int fd) {
        FaultRequest request;
        if (!ReadRequest(fd, request)) return;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(request);
        }
        const FaultReply reply = serve_(request);
        const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Fault\r\n" +
                                 "Content-Type: " + reply.contentType + "\r\n" +
                                 "Content-Length: " + std::to_string(reply.body.size()) + "\r\n" +
                                 "Connection: close\r\n\r\n";
        switch (reply.kind) {
            case FaultReply::Kind::Answer:
                if (Write(fd, head)) Write(fd, reply.body);
                ::shutdown(fd, SHUT_WR);
                Readable(fd, 1000);  // let the client close first, so nothing unread resets
                return;
            case FaultReply::Kind::Silent:
                // Until the client gives up (it closes) or the server stops.
                while (!stopping_) {
                    char sink[256];
                    if (Readable(fd, 1000) && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) <= 0)
                        return;
                }
                return;
            case FaultReply::Kind::Trickle: {
                if (!Write(fd, head)) return;
                const auto step = std::chrono::duration<double>(reply.trickleSeconds);
                for (char c : reply.body) {
                    const auto next = std::chrono::steady_clock::now() + step;
                    while (!stopping_ && std::chrono::steady_clock::now() < next)
                        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
                    if (stopping_ || !Write(fd, &c, 1)) return;
                }
                return;
            }
            case FaultReply::Kind::Reset: {
                if (!Write(fd, head) || !Write(fd, reply.body.data(), reply.body.size() / 2))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                linger abort{1, 0};  // close with a reset instead of an orderly end
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                return;
            }
        }
    }

    Serve serve_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<FaultRequest> seen_;
};

}  // namespace testsupport
