#pragma once
// The loading scene's loader: loads a scene asynchronously while its bar fills.
#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Slider.h"
#include "shell/SceneIndex.h"

namespace Vorlicket {

class SceneLoader : public engine::Behaviour<SceneLoader> {
public:
    engine::Ref<engine::Slider> loadingBar;  // 0..1: the load's progress over 0.9
    // Starts the asynchronous load of a scene; empty: the engine's LoadSceneAsync. Tests set it
    // to hold a load at a progress of their choosing.
    std::function<std::shared_ptr<engine::SceneLoad>(int sceneIndex)> startLoad;

    // Starts the loading routine for scene `levelindex`.
    void loadScene(int levelindex);

protected:
    void Start() override { loadScene(kMainScreenScene); }

private:
    engine::Routine LoadAsync(int sceneIndex);
};

}  // namespace Vorlicket
