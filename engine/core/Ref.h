#pragma once
// Ref<T>: a weak handle to an engine object or component. It reads as absent once its target has
// been destroyed, so a reference kept across frames never dangles.
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;

namespace detail {
// While a template is being copied, every Ref copied along with it is remembered, so that Refs
// pointing inside the copied tree can be re-aimed at the copies once the whole tree exists.
// Originals are found by owner (control block), so a Ref to a type that is only declared here
// can be re-aimed too.
struct CloneContext {
    struct Copy {
        const void* original;        // the original object or component
        std::shared_ptr<void> copy;  // its copy, pointing at the same base
    };
    std::map<std::weak_ptr<const void>, Copy, std::owner_less<>> copies;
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
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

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
        if (!ctx || weak_.expired()) return;
        ctx->patches.push_back([this, ctx] {
            std::shared_ptr<T> old = weak_.lock();
            if (!old) return;
            auto it = ctx->copies.find(std::weak_ptr<const void>(old));
            if (it == ctx->copies.end()) return;
            // The copy has the original's type, so T sits at the same offset from its base.
            auto offset = static_cast<const char*>(static_cast<const void*>(old.get())) -
                          static_cast<const char*>(it->second.original);
            char* base = static_cast<char*>(it->second.copy.get());
            weak_ = std::shared_ptr<T>(it->second.copy, reinterpret_cast<T*>(base + offset));
        });
    }

    std::weak_ptr<T> weak_;
};

}  // namespace engine
