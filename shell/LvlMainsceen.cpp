#include "shell/LvlMainsceen.h"

#include "engine/store/Store.h"

namespace Vorlicket {

void LvlMainsceen::Awake() {
    if (ins && ins.Get() != this) {
        engine().Destroy(&object());
        return;
    }
    ins = this;
    engine().DontDestroyOnLoad(&object());
}

void LvlMainsceen::LevelMaxMain() { lvMaxMainSceen = engine().store().GetInt("lvMaxMainSceen", 1); }

}  // namespace Vorlicket
