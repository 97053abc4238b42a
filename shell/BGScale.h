#pragma once
// Stretches a background picture once, as its scene starts: as wide as the visible world and half
// as high as it.
#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace Vorlicket {

class BGScale : public engine::Behaviour<BGScale> {
public:
    engine::Ref<engine::SpriteRenderer> spr;  // the picture, on the same object

protected:
    void Start() override;
};

// The x and y scale that stretch a picture of `picture` world units (as it stands) to the width
// and half the height of a view `halfHeight` world units high on a screen of `screenPixels`; none
// when a size is zero or less (nothing to divide by).
std::optional<engine::Vec2> BackgroundScale(engine::Vec2 picture, float halfHeight,
                                            engine::Vec2 screenPixels);

}  // namespace Vorlicket
