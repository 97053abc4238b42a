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

}  // namespace engine
