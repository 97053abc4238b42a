#include "game/GameData.h"

#include "engine/store/Store.h"

namespace Vorlicket::GameData {

void GameData::Awake() {
    if (!Ins)
        Ins = this;
    else if (Ins.Get() != this)
        engine().Destroy(&object());
    CheckLoadLevel();
}

void GameData::Start() {
    LevelLoad = curReachedlevel;
    checkLockLevel();
    LoadLevelMax();
}

void GameData::CheckLoadLevel() { curReachedlevel = engine().store().GetInt("curReachedlevel", LevelLoad); }
void GameData::checkLockLevel() { reachedlevel = engine().store().GetInt("reachedlevel", 1); }
void GameData::LoadLevelMax() { SaveLlMax = engine().store().GetInt("SaveLlMax", 1); }

}  // namespace Vorlicket::GameData
