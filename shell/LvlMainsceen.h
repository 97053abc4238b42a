#pragma once
// The keeper of the highest solved level for the main screen. Lives from the main screen to the
// end of the run (kept across scene loads).
#include "engine/core/Engine.h"

namespace Vorlicket {

class LvlMainsceen : public engine::Behaviour<LvlMainsceen> {
public:
    static inline engine::Ref<LvlMainsceen> ins;
    int lvMaxMainSceen = 1;  // the stored "lvMaxMainSceen", 1 when absent

    // Re-reads "lvMaxMainSceen".
    void LevelMaxMain();

protected:
    void Awake() override;
    void Start() override { LevelMaxMain(); }
};

}  // namespace Vorlicket
