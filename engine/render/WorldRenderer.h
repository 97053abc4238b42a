#pragma once
// WorldRenderer: the base of everything drawn in the world through the main camera. The
// renderer draws them by sortingOrder (lower first), then in scene order.
#include <cairo.h>

#include "engine/core/Engine.h"

namespace engine {

class WorldRenderer : public Component {
public:
    int sortingOrder = 0;

    // Draws into cr; worldToPixels maps world units to surface pixels (the camera's view).
    virtual void Draw(cairo_t* cr, const Affine& worldToPixels) const = 0;
};

}  // namespace engine
