/*
 * Checks the half-open random range of both device kinds: even spread, repeatability by seed,
 * degenerate bounds and the widest int range. Draws collects the numbers, and fixed seeds make the
 * sequences repeat from run to run.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "TempDir.h"
#include "engine/device/FakeDevice.h"
#include "engine/device/SystemDevice.h"

using engine::FakeDevice;
using engine::SystemDevice;

namespace {
// Calls advance the device's generator, so a second call on the same device continues the sequence
// instead of restarting it.
std::vector<int> Draws(engine::Device& device, int count, int min, int max) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(device.RandomRange(min, max));
    return out;
}
}  // namespace

TEST(RandomRange, IsUniformOverASmallRange) {
    FakeDevice device;
    constexpr int kDraws = 60000;
    std::array<int, 6> counts{};
    for (int v : Draws(device, kDraws, -2, 4)) {
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        // Shifts -2..3 to the indexes 0..5.
        ++counts[static_cast<std::size_t>(v + 2)];
    }
    // Expected 10000 each; 3% is over three standard deviations of a fair draw.
    for (int count : counts) EXPECT_NEAR(count, kDraws / 6, kDraws / 6 * 3 / 100);
}

TEST(RandomRange, SameSeedSameSequenceOnEitherDevice) {
    devicetest::TempDir dir;
    SystemDevice a({dir.path(), "p", "1", 1234u, {}});
    SystemDevice b({dir.path(), "p", "1", 1234u, {}});
    SystemDevice other({dir.path(), "p", "1", 99u, {}});
    std::vector<int> first = Draws(a, 200, 0, 1000);
    EXPECT_EQ(first, Draws(b, 200, 0, 1000));
    EXPECT_NE(first, Draws(other, 200, 0, 1000));

    FakeDevice fake;  // seeded 1, like a system device given seed 1
    SystemDevice seededOne({dir.path(), "p", "1", 1u, {}});
    EXPECT_EQ(Draws(fake, 50, 0, 10), Draws(seededOne, 50, 0, 10));
}

// The upper bound is exclusive, so (5, 5) holds no number and (7, 8) only 7. Reversed bounds give
// min as well, even at the int limits.
TEST(RandomRange, EmptyOrReversedRangeGivesMin) {
    FakeDevice device;
    EXPECT_EQ(device.RandomRange(5, 5), 5);
    EXPECT_EQ(device.RandomRange(5, 3), 5);
    EXPECT_EQ(device.RandomRange(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(device.RandomRange(7, 8), 7);
}

TEST(RandomRange, FullIntRangeStaysInBounds) {
    FakeDevice device;
    bool sawNegative = false, sawPositive = false;
    // The width of this range, 4294967295, does not fit in an int, so computing max - min as int
    // would overflow. Seeing both signs shows that the draws are not stuck in one half.
    for (int v : Draws(device, 1000, INT_MIN, INT_MAX)) {
        ASSERT_LT(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}
