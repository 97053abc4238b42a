#pragma once
// UiEvent: the listeners of a widget's event (a click, a new value, the end of an edit), called
// in the order they were added. A listener that throws is logged; the others still run.
#include <exception>
#include <functional>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }

    void Invoke(Args... args) const {
        // A listener may add or remove listeners; this call runs the ones it started with.
        auto listeners = listeners_;
        for (auto& listener : listeners) {
            try {
                listener(args...);
            } catch (const std::exception& e) {
                log::Error("A user-interface listener failed: {}", e.what());
            } catch (...) {
                log::Error("A user-interface listener failed with an unknown error");
            }
        }
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
