#pragma once
// The play scene's copies of the player's progress, kept in the store under "curReachedlevel",
// "reachedlevel" and "SaveLlMax".
#include "engine/core/Engine.h"

namespace Vorlicket::GameData {

class GameData : public engine::Behaviour<GameData> {
public:
    static inline engine::Ref<GameData> Ins;

    int reachedlevel = 1;     // "reachedlevel": the level after the best one solved
    int curReachedlevel = 1;  // "curReachedlevel": the level to open
    int LevelLoad = 1;        // the level currently loaded
    int SaveLlMax = 1;        // "SaveLlMax": the best level solved

    void CheckLoadLevel();  // curReachedlevel <- "curReachedlevel", default LevelLoad
    void checkLockLevel();  // reachedlevel <- "reachedlevel", default 1
    void LoadLevelMax();    // SaveLlMax <- "SaveLlMax", default 1

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Vorlicket::GameData
