#pragma once
// Ref<T>: a weak handle to an engine object or component. It reads as absent once its target has
// been destroyed, so a reference kept across frames never dangles.
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class Component;

namespace detail {
// While a template is being copied, every Ref copied along with it is remembered, so that Refs
// pointing inside the copied tree can be re-aimed at the copies once the whole tree exists.
struct CloneContext {
    std::unordered_map<const Object*, std::shared_ptr<Object>> objects;
    std::unordered_map<const Component*, std::shared_ptr<Component>> components;
    std::vector<std::function<void()>> patches;
    static CloneContext*& Current();
};
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) weak_ = std::static_pointer_cast<T>(target->weak_from_this().lock());
    }
    Ref(const std::shared_ptr<T>& target) : weak_(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    Ref(const Ref& other) : weak_(other.weak_) { RememberForClone(); }
    Ref& operator=(const Ref&) = default;
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    // The target, or nullptr when it never existed or has been destroyed.
    T* Get() const {
        auto strong = weak_.lock();
        if (!strong || strong->IsDestroyed()) return nullptr;
        return strong.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { weak_.reset(); }

private:
    void RememberForClone() {
        auto* ctx = detail::CloneContext::Current();
        if (!ctx) return;
        T* old = weak_.lock().get();
        if (!old) return;
        ctx->patches.push_back([this, old, ctx] {
            if constexpr (std::is_base_of_v<Object, T>) {
                auto it = ctx->objects.find(old);
                if (it != ctx->objects.end()) weak_ = std::static_pointer_cast<T>(it->second);
            } else {
                auto it = ctx->components.find(static_cast<const Component*>(old));
                if (it != ctx->components.end()) weak_ = std::static_pointer_cast<T>(it->second);
            }
        });
    }

    std::weak_ptr<T> weak_;
};

}  // namespace engine
