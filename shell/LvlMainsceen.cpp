/*
 * Reads the stored best level, and keeps across scene loads only the instance that RegisterFirst
 * accepts.
 */
#include "shell/LvlMainsceen.h"

#include "engine/store/Store.h"
#include "game/SingleInstance.h"

namespace Vorlicket {

void LvlMainsceen::Awake() {
    if (RegisterFirst(ins, *this)) engine().DontDestroyOnLoad(&object());
}

void LvlMainsceen::LevelMaxMain() {
    lvMaxMainSceen = engine().store().GetInt("lvMaxMainSceen", 1);
}

}  // namespace Vorlicket
