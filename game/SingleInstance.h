#pragma once
// The single-instance rule most components follow: the first one to wake is the instance; a copy
// that wakes while it is alive destroys its own object. An instance destroyed with its scene
// reads as absent, so the next scene's copy takes its place.
#include "engine/core/Engine.h"

namespace Vorlicket {

// Returns true when `self` is now the registered instance.
template <class T>
bool RegisterFirst(engine::Ref<T>& instance, T& self) {
    if (instance && instance.Get() != &self) {
        self.engine().Destroy(&self.object());
        return false;
    }
    instance = &self;
    return true;
}

}  // namespace Vorlicket
