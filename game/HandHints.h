#pragma once
// The tutorial hand. Whether it shows is the active state of its object; while shown, it glides
// along the level's target points, again and again, to show where the missing part goes.
#include "engine/core/Engine.h"
#include "game/SingleInstance.h"

namespace Vorlicket {

class HandHints : public engine::Behaviour<HandHints> {
public:
    static inline engine::Ref<HandHints> ins;

protected:
    void Awake() override { RegisterFirst(ins, *this); }
    void Start() override { object().SetActive(false); }
    void Update() override;

private:
    float along_ = 0;  // seconds into the current pass
};

}  // namespace Vorlicket
