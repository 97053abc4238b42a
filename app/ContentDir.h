#pragma once
#include <string>

namespace app {

// The folder with the shipped content: $MISSINGLINE_CONTENT if set, else the nearest
// "content" folder beside the executable or up to three folders above it, else "content".
std::string FindContentDir();

}  // namespace app
