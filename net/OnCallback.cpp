#include "net/OnCallback.h"

#include <algorithm>

namespace TzNetWork {

void OnCallbackSuccessful::Unsubscribe(int token) {
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
}

bool OnCallbackSuccessful::HasHandlers() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive(); });
}

void OnCallbackSuccessful::Raise() {
    // The list as it is now: a handler that subscribes or unsubscribes changes the next raise.
    const std::vector<Entry> snapshot = entries_;
    std::erase_if(entries_, [](const Entry& e) { return !e.alive(); });
    for (const Entry& e : snapshot) {
        if (e.alive()) e.handler();
    }
}

}  // namespace TzNetWork
