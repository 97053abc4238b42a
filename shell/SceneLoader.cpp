#include "shell/SceneLoader.h"

#include <algorithm>

namespace Vorlicket {

void SceneLoader::loadScene(int levelindex) {
    StartRoutine(LoadAsync(levelindex));
}

// The engine reports 0 to 0.9 while the scene loads, so the bar is full when loading has
// finished; once the load is done the new scene is shown and the bar is left alone.
engine::Routine SceneLoader::LoadAsync(int sceneIndex) {
    std::shared_ptr<engine::SceneLoad> load =
        startLoad ? startLoad(sceneIndex) : engine().LoadSceneAsync(sceneIndex);
    while (load && !load->isDone) {
        if (engine::Slider* bar = loadingBar.Get())
            bar->value = std::clamp(load->progress / 0.9f, 0.0f, 1.0f);
        co_await engine::NextFrame();
    }
}

}  // namespace Vorlicket
