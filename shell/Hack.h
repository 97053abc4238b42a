#pragma once
// The testers' hidden level-jump panel. Tapping objects tagged "Hack" a number of times inside
// the opening window and then one tagged "TurnHack" opens it on that tap's release; the "Hack"
// tap that reaches the reset count closes it, restarts the count and arms it, so that "Hack" taps
// alone then open it again. On the panel a level number can be typed and jumped to.
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/render/InputField.h"

namespace Vorlicket {

// The tap code: the opening window is `first` to `first` + 2 "Hack" taps, the reset count one
// above it.
struct TapCode {
    int first = 5;
    bool Opens(int taps) const { return taps >= first && taps <= first + 2; }
    int Reset() const { return first + 3; }
};

class Hack : public engine::Behaviour<Hack> {
public:
    static inline engine::Ref<Hack> instance;

    engine::Ref<engine::Object> hack;      // the panel
    engine::Ref<engine::Object> repoter;   // what the panel can reveal
    engine::Ref<engine::Object> HandHint;  // the tutorial hand, hidden by a jump
    engine::Ref<engine::InputField> inputtext;
    int index_hack = 0;  // "Hack" taps counted
    bool ishack = false;
    bool isTurnHack = false;
    std::uint32_t layer = 0;  // the collision layers the tap query sees
    TapCode tapCode;

    // On a release: opens the panel, or resets it at the reset count.
    void checkHack();
    void Checkrepoter();
    // Jumps to the level typed in the field (1 to 1400); anything else changes nothing.
    void CheckHackLock();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Vorlicket
