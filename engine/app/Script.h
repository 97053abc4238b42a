#pragma once
// Headless session scripts: one command a line, '#' starts a comment, coordinates in world
// units. The format is documented in docs/headless.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

// Seconds of wall time a bare `settle` may take.
inline constexpr double kDefaultSettleSeconds = 10;

struct ScriptCommand {
    enum class Kind {
        Frames,
        Wait,
        Press,
        Move,
        Release,
        Stroke,
        Click,
        Wheel,
        Type,
        Screenshot,
        ExpectActive,
        ExpectInactive,
        ExpectText,
        Net,
        App,
        Settle,
        Quit
    };
    Kind kind;
    int line = 0;              // 1-based line in the script file
    std::string source;        // the line as written, for messages
    int count = 0;             // frames; wheel: steps (+ is up)
    double seconds = 0;        // wait: game time; settle: the most wall time it may take
    std::vector<Vec2> points;  // press, move (one point), stroke (two or more)
    std::string name;          // click, wheel, expect-*: object name; screenshot: file
    std::string text;          // type, expect-text
    bool online = true;        // net
    bool paused = false;       // app: pause (true) or resume (false)
};

// A script line as a message may show it: control bytes escaped (\n, \t, \r, \xNN) and cut to
// `most` characters followed by "...", so a binary or huge file cannot flood the terminal.
std::string LineForMessage(std::string_view line, size_t most = 120);

// Every command of the script, or a failure naming the first line that does not parse.
Result<std::vector<ScriptCommand>> ParseScript(const std::string& text);

}  // namespace engine
