#pragma once
// The game's scenes by their place in the scene list.
namespace Vorlicket {

enum SceneIndex : int {
    kLoadingScene = 0,     // fills its bar while the main screen loads
    kMainScreenScene = 1,  // play, settings and more games
    kPlayScene = 2,        // the puzzle; nothing leads back from it
};

}  // namespace Vorlicket
