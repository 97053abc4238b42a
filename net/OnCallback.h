#pragma once
// OnCallbackSuccessful: the event raised after a remote configuration was accepted. Handlers
// are held through weak references to their owners, so a handler whose component is gone is
// skipped and dropped, never called; live ones run in subscription order.
#include <functional>
#include <memory>
#include <vector>

namespace TzNetWork {

class OnCallbackSuccessful {
public:
    // Calls `handler` while `owner` is alive (its Ref reads present); returns a token for
    // Unsubscribe.
    template <class Owner>
    int Subscribe(const Owner& owner, std::function<void()> handler);
    void Unsubscribe(int token);
    bool HasHandlers() const;
    void Raise();  // every live handler once, in subscription order

private:
    struct Entry {
        int token;
        std::function<bool()> alive;
        std::function<void()> handler;
    };
    std::vector<Entry> entries_;
    int nextToken_ = 1;
};

template <class Owner>
int OnCallbackSuccessful::Subscribe(const Owner& owner, std::function<void()> handler) {
    int token = nextToken_++;
    entries_.push_back({token, [owner] { return bool(owner); }, std::move(handler)});
    return token;
}

}  // namespace TzNetWork
