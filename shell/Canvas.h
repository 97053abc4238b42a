#pragma once
// Keeps one user-interface root alive across scene changes: the first root to wake is kept, and a
// root that arrives with a later scene removes itself, children and all.
#include "engine/core/Engine.h"
#include "game/SingleInstance.h"

namespace Vorlicket {

class Canvas : public engine::Behaviour<Canvas> {
public:
    static inline engine::Ref<Canvas> instance;

protected:
    void Awake() override {
        if (RegisterFirst(instance, *this))
            engine().DontDestroyOnLoad(&object());
        else
            object().SetActive(false);  // never drawn or pressed on its way out
    }
};

}  // namespace Vorlicket
