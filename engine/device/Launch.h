#pragma once
// Starting a helper program (the desktop's address opener) without a shell and without waiting.
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Starts argv[0] with argv as its arguments; true when it was started.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

// The real Launcher: argv[0] is looked up on PATH and run through fork and execvp (never a
// shell), in a session of its own, detached so no child is left for the game to reap.
bool LaunchDetached(const std::vector<std::string>& argv);

}  // namespace engine
