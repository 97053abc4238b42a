#pragma once
// The service facade. Remote settings, ads and store links arrive with the services layer; for
// now it carries the level-group selector, 0 until a remote configuration sets it.
#include "engine/core/Engine.h"
#include "game/SingleInstance.h"

namespace Vorlicket {

class Rv_Interface : public engine::Behaviour<Rv_Interface> {
public:
    static inline engine::Ref<Rv_Interface> current;
    int indexLoadLevelGroup = 0;  // which list serves levels 1 to 350

protected:
    void Awake() override {
        if (RegisterFirst(current, *this)) engine().DontDestroyOnLoad(&object());
    }
};

}  // namespace Vorlicket
