#include "engine/device/Random.h"

#include <cstdint>

namespace engine {

int UniformInt(std::mt19937& rng, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits 32 bits unsigned even for the full int range.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Rejecting the top partial block of 2^32 keeps every value equally likely.
    const std::uint64_t blocks = (std::uint64_t{1} << 32) / span;
    const std::uint64_t limit = blocks * span;
    std::uint64_t draw;
    do {
        draw = rng();  // mt19937 yields 32 bits
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(draw % span));
}

}  // namespace engine
