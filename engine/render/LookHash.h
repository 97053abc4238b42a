#pragma once
// LookHash: condenses everything that decides a drawn item's pixels into one 64-bit key, so the
// renderer can tell that an item looks as it did on the last frame without drawing it. Equal
// inputs give equal keys; a change to any input changes the key (up to hash collisions).
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

class LookHash {
public:
    LookHash& Add(std::uint64_t v) {
        // splitmix64's finaliser on the running value: cheap and well mixed.
        std::uint64_t x = value_ ^ (v + 0x9e3779b97f4a7c15ull + (value_ << 6) + (value_ >> 2));
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        value_ = x ^ (x >> 31);
        return *this;
    }
    LookHash& Add(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return Add(std::uint64_t(bits));
    }
    LookHash& Add(int v) { return Add(std::uint64_t(std::int64_t(v))); }
    LookHash& Add(bool v) { return Add(std::uint64_t(v ? 1 : 2)); }
    LookHash& Add(Vec2 v) { return Add(v.x).Add(v.y); }
    LookHash& Add(Color c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    LookHash& Add(Rect r) { return Add(r.x).Add(r.y).Add(r.w).Add(r.h); }
    LookHash& Add(const Affine& m) {
        return Add(m.a).Add(m.b).Add(m.c).Add(m.d).Add(m.tx).Add(m.ty);
    }
    LookHash& Add(const std::optional<Color>& c) { return c ? Add(true).Add(*c) : Add(false); }
    LookHash& Add(std::string_view s) {
        Add(std::uint64_t(s.size()));
        std::uint64_t word = 0;
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::memcpy(&word, s.data() + i, 8);
            Add(word);
        }
        word = 0;
        std::memcpy(&word, s.data() + i, s.size() - i);
        return Add(word);
    }
    template <class E>
    requires std::is_enum_v<E> LookHash& Add(E e) { return Add(std::uint64_t(e)); }

    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0x243f6a8885a308d3ull;
};

// A number no other call in this process returns: a key part for state that has no cheap
// content to hash (pixels made at run time, a line's rewritten points).
inline std::uint64_t UniqueLookSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
