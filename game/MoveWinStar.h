#pragma once
// The win star's glide from startPos to endPos after a solve.
#include "engine/core/Engine.h"

namespace Vorlicket {

class MoveWinStar : public engine::Behaviour<MoveWinStar> {
public:
    static inline engine::Ref<MoveWinStar> instance;

    engine::Ref<engine::Object> startPos;
    engine::Ref<engine::Object> endPos;
    engine::Ref<engine::Object> RectPos;  // the star's own rectangle
    float duration = 0.5f;                // seconds
    float rate = 0;
    float time = 0;
    bool isSacleMark = false;  // the glide is running

    // One glide step.
    void MoveWInStar();

protected:
    void Awake() override;
    void Update() override {
        if (isSacleMark) MoveWInStar();
    }
};

}  // namespace Vorlicket
