#pragma once
// Who the game is. The engine names no game: its window driver, logger, platform and data folder
// are handed these facts by the executable at start.
#include <string>

namespace app {

struct AppInfo {
    std::string title;           // the window's title bar
    std::string loggerName;      // the process's logger
    std::string dataFolderName;  // the player's data: $XDG_DATA_HOME/<it> or ~/.local/share/<it>
    std::string packageId;       // unless content/build.json names another
    std::string versionText;     // unless content/build.json names another
    int referenceWidth = 0;      // pixels of the screen the layout is designed for: the window's
    int referenceHeight = 0;     // and the headless screen's size unless --size says otherwise
};

// Missing Line's.
const AppInfo& GameInfo();

}  // namespace app
