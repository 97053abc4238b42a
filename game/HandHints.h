#pragma once
// The tutorial hand. Whether it shows is the active state of its object.
#include "engine/core/Engine.h"
#include "game/SingleInstance.h"

namespace Vorlicket {

class HandHints : public engine::Behaviour<HandHints> {
public:
    static inline engine::Ref<HandHints> ins;

protected:
    void Awake() override {
        RegisterFirst(ins, *this);
    }
    void Start() override { object().SetActive(false); }
};

}  // namespace Vorlicket
