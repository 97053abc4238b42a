#pragma once
// Runs a Game without a window or audio device: fixed 1/60 s frames, input from a script.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Game.h"
#include "engine/app/Script.h"

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(Game& game) : game_(game) {}

    // Called by `net online|offline`.
    std::function<void(bool online)> onNet;

    void RunFrames(int count);
    // Runs frames at real-time pace (each 1/60 s of game time takes 1/60 s of wall time) until no
    // network request is pending after a frame, or until `seconds` of wall time have passed; at
    // least one frame runs. True when it ended with nothing pending. Headless frames otherwise
    // run as fast as they can, while a request takes real time: this waits for one.
    bool Settle(double seconds = kDefaultSettleSeconds);
    // Runs the commands in order. Returns 0, or 1 after printing the failed line and what was
    // seen to `err`. `quit` ends the run early with 0.
    int RunScript(const std::vector<ScriptCommand>& commands, std::ostream& err);
    // Renders the current frame and writes it as PNG; a failure says why it was not written.
    Result<void> Screenshot(const std::string& path);

private:
    void Frame();  // one frame with no new input
    bool ToScreen(Vec2 world, Vec2& pixels, std::ostream& err, const ScriptCommand& c);
    int Fail(std::ostream& err, const ScriptCommand& c, const std::string& seen);

    Game& game_;
};

enum class PointerAction { Press, Move, Release };

// Runs one frame in which the pointer does `action` at `world` (world units, through the main
// camera; the origin's pixel when there is no camera).
void PointerFrame(Game& game, PointerAction action, Vec2 world);

// Draws `path` one frame a point: presses at the first, moves to each further one, releases at
// the last. Nothing happens for an empty path.
void PointerStroke(Game& game, const std::vector<Vec2>& path);

// Presses and releases the pointer on the control's screen point (two frames); false, with no
// frame run, when the control is not on screen.
bool ClickControl(Game& game, const Object& control);
// Moves the pointer over the control and turns the wheel `steps` steps (+ is up) in one frame;
// false, with no frame run, when the control is not on screen.
bool WheelOverControl(Game& game, const Object& control, float steps);

// Any object of that name, active or not, in scene order; nullptr when there is none.
Object* FindObjectByName(const Engine& engine, std::string_view name);

}  // namespace engine
