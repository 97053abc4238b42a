#pragma once
// WorldRenderer: the base of everything drawn in the world through the main camera. The
// renderer draws them by sortingOrder (lower first), then in scene order.
#include <cairo.h>

#include <cstdint>
#include <optional>

#include "engine/core/Engine.h"

namespace engine {

class WorldRenderer : public Component {
public:
    int sortingOrder = 0;

    // Draws into cr; worldToPixels maps world units to surface pixels (the camera's view).
    virtual void Draw(cairo_t* cr, const Affine& worldToPixels) const = 0;

    // A key of everything that decides the pixels Draw makes through worldToPixels: equal keys,
    // equal pixels. The renderer redraws nothing for a renderer whose key stays the same.
    virtual std::uint64_t LookKey(const Affine& worldToPixels) const = 0;
    // The pixel box Draw can touch. cr is a context on the target, for measuring only: it is
    // left as it was given.
    virtual Rect PixelBounds(cairo_t* cr, const Affine& worldToPixels) const = 0;
    // True when Draw pastes kept pixels, which a clip through the item leaves exact. Anything
    // Cairo rasterizes afresh may round its antialiased edges differently under another clip,
    // so the renderer redraws such an item whole or not at all.
    virtual bool PastesPixels() const { return false; }
    // When the look of key `before` and the present one differ only inside a smaller box (a line
    // that grew), that box; otherwise nothing, and both looks' bounds are redrawn.
    virtual std::optional<Rect> ChangedPixels(std::uint64_t before,
                                              const Affine& worldToPixels) const {
        (void)before;
        (void)worldToPixels;
        return std::nullopt;
    }
};

}  // namespace engine
