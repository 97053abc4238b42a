#pragma once
// Keeps the object it is on alive when another scene is loaded, so the services on that object
// outlive scene changes. It looks for no duplicates: the facade's own rule removes a second
// "Services" object brought in by a scene loaded again.
#include "engine/core/Engine.h"

namespace Vorlicket {

class Rv_KeepObjects : public engine::Behaviour<Rv_KeepObjects> {
protected:
    void Awake() override { engine().DontDestroyOnLoad(&object()); }
};

}  // namespace Vorlicket
