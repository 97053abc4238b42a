#pragma once
// The tutorial hand. Whether it shows is the active state of its object.
#include "engine/core/Engine.h"

namespace Vorlicket {

class HandHints : public engine::Behaviour<HandHints> {
public:
    static inline engine::Ref<HandHints> ins;

protected:
    void Awake() override {
        if (ins && ins.Get() != this) {
            engine().Destroy(&object());
            return;
        }
        ins = this;
    }
    void Start() override { object().SetActive(false); }
};

}  // namespace Vorlicket
