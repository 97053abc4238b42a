#pragma once
// Runs a Game in an SDL2 window: mouse and first touch as the pointer, keyboard into text
// fields, 60 frames a second of real time (clamped), presented only when the picture changed.
#include <string>

#include "engine/app/Game.h"
#include "engine/core/Result.h"

namespace engine {

struct WindowOptions {
    std::string title;             // the window's title bar; none when empty
    int width = 0;                 // pixels; 0: the game's screen width
    int height = 0;                // pixels; 0: the game's screen height
    int maxFrames = 0;             // 0: until the window is closed
    std::string screenshotAtExit;  // PNG of the last frame, if set
};

class WindowDriver {
public:
    // Whether a window can be opened; a failure says why (no display, or SDL's video refused).
    // On success SDL's video stays started and the next Run uses it instead of starting it again.
    static Result<void> DisplayAvailable();
    // Runs until the window is closed (or maxFrames); returns the process exit code.
    static int Run(Game& game, const WindowOptions& options);

    // Longest frame the game is told about, seconds: a stall does not make the game jump.
    static constexpr float kMaxFrameSeconds = 0.1f;
    // Frames a second: the game steps at this cadence, drawn or not.
    static constexpr int kFramesPerSecond = 60;
};

}  // namespace engine
