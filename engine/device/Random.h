#pragma once
// Uniform integers from a Mersenne Twister, the same on every standard library (unlike
// std::uniform_int_distribution), so a seeded session replays identically everywhere.
#include <random>

namespace engine {

// A uniform integer in [minInclusive, maxExclusive); minInclusive when max <= min.
int UniformInt(std::mt19937& rng, int minInclusive, int maxExclusive);

}  // namespace engine
