#pragma once
// The play scene's copies of the player's progress, kept in the store under "curReachedlevel",
// "reachedlevel" and "SaveLlMax", and the level-selection grid's cells, which it numbers.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"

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
    // Makes `level` the level loaded and the one to open next time ("curReachedlevel"), and
    // reads it back.
    void StoreLevelToOpen(int level);

    // The grid: cell i stands for level i + 1. Each cell holds, in order, its level group (a
    // label, then the level button), its unlocked face (a button with a label) and its locked
    // face (an image with a label). The scene fills `levels`; CLevelSelection fills the rest.
    std::vector<engine::Ref<engine::Object>> levels;
    std::vector<engine::Ref<engine::Button>> LvBtns;     // each cell's level button
    std::vector<engine::Ref<engine::Button>> Btnulocks;  // each cell's unlocked face
    std::vector<engine::Ref<engine::Image>> imglocks;    // each cell's locked face
    engine::Ref<engine::Button> levelBtn, Btnunlock;     // the last ones added
    engine::Ref<engine::Image> imagelock;

    // Numbers the cells 1, 2, ...; the last cell's faces read "Coming Soon". A cell missing a
    // piece is logged and left as it is. The lists only grow: a second run appends again.
    void CLevelSelection();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Vorlicket::GameData
