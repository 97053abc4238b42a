#pragma once
#include <string>

namespace app {

// The folder with the game's shipped content (levels, sounds, settings). The game, leveltool,
// the tests and the benchmarks all find it here, taking the first that applies:
//   1. $MISSINGLINE_CONTENT, when set and not empty, as given;
//   2. a "content" folder holding build.json beside the running executable or up to three
//      folders above it (build/release/missingline finds the checkout's content/);
//   3. the content/ folder of the source tree this build was made from, while it holds
//      build.json (test and benchmark executables deep inside the build tree);
//   4. "content" in the working folder.
std::string FindContentDir();

}  // namespace app
