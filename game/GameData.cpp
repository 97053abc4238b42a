#include "game/GameData.h"

#include "engine/store/Store.h"
#include "game/SingleInstance.h"

namespace Vorlicket::GameData {

void GameData::Awake() {
    RegisterFirst(Ins, *this);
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
