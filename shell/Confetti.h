#pragma once
// The celebration effect: a burst of confetti that flies up, falls and fades.
#include <vector>

#include "engine/core/Engine.h"

namespace Vorlicket {

class Confetti : public engine::Behaviour<Confetti> {
public:
    int pieces = 48;
    float seconds = 2.2f;  // how long a piece lives

protected:
    void Start() override;
    void Update() override;

private:
    struct Piece {
        engine::Ref<engine::Object> object;
        engine::Vec2 velocity;  // world units a second
        float spin;             // degrees a second
    };
    std::vector<Piece> flying_;
    float age_ = 0;
};

}  // namespace Vorlicket
