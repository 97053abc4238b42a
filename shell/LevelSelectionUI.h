#pragma once
// The level-selection panel. Its grid of level cells arrives with the game shell; for now it can
// only be shown and hidden.
#include "engine/core/Engine.h"

namespace Vorlicket {

class LevelSelectionUI : public engine::Behaviour<LevelSelectionUI> {
public:
    void Show(bool isShow) { object().SetActive(isShow); }
};

}  // namespace Vorlicket
