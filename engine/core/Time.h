#pragma once
#include <cstdint>

namespace engine {

// The engine clock. All seconds are scaled game time unless the name says unscaled.
struct Time {
    float deltaTime = 0;          // scaled duration of the current frame
    float unscaledDeltaTime = 0;  // real duration of the current frame
    float timeScale = 1;
    double time = 0;  // scaled seconds since start, this frame included
    double unscaledTime = 0;
    double timeSinceLevelLoad = 0;  // scaled seconds since the current scene was loaded
    std::int64_t frameCount = 0;    // frames stepped so far, this one included
};

// Seconds of scaled time by which the clock may fall short of a due time and still count as
// having reached it: frame lengths are floats, so a wait that ends exactly on a frame boundary
// can miss it by a rounding error and would otherwise take one frame more.
inline constexpr double kTimeTolerance = 1e-9;

// The clock reading (scaled seconds) at which something due `seconds` after `now` is due.
constexpr double DueTime(double now, double seconds) {
    return now + seconds - kTimeTolerance;
}

}  // namespace engine
