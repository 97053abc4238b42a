#pragma once
// The guard of public entry points that need the object's world: they log and return instead of
// reaching through a missing engine.
#include <string_view>

namespace engine {

class Engine;
class Object;

namespace detail {
// The engine whose world `object` is in; otherwise nullptr, after logging that `call` on it was
// ignored. `object` may be null (a component on no object).
Engine* WorldOf(const Object* object, std::string_view call);
}  // namespace detail

}  // namespace engine
