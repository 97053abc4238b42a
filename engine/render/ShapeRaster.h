#pragma once
// ShapeRaster: the pixels of a shape as it looks now, kept so a still picture costs one small
// image copy per shape and frame instead of a fresh fill and stroke. A shape that changes (moving,
// or its camera moving) makes its pixels again.
#include <cairo.h>

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CairoDraw.h"
#include "engine/render/VectorPath.h"

namespace engine {

class ShapeRaster {
public:
    // Everything besides the path that decides the shape's pixels.
    struct Look {
        Affine pathToPixels;
        Affine widthToPixels;
        std::optional<Color> fill;
        std::optional<Color> stroke;
        float strokeWidth = 0;
        LineCap cap = LineCap::Round;
        LineJoin join = LineJoin::Round;
        FillRule rule = FillRule::NonZero;
    };

    ShapeRaster() = default;
    // A copy starts empty: the kept pixels belong to one shape.
    ShapeRaster(const ShapeRaster&) {}
    ShapeRaster& operator=(const ShapeRaster&);

    // Draws the shape: paint(cairo_t*) draws it into the context it is given; bounds(cairo_t*)
    // returns the pixel box it covers. The pixels are made once per look and commands and
    // copied on every call, so a shape drawn again in part (the renderer redraws only what
    // changed) gives exactly the pixels it gave before.
    template <class Bounds, class Paint>
    void Draw(cairo_t* cr, const Look& look, const std::vector<PathCommand>& commands,
              Bounds&& bounds, Paint&& paint) {
        if (!Matches(look, commands)) Remember(look, commands);
        if (!built_) {
            built_ = true;
            cairo_t* kept = Begin(cr, bounds(cr));
            if (kept) {
                paint(kept);
                cairo_destroy(kept);
            }
        }
        PaintKept(cr);
    }

private:
    bool Matches(const Look& look, const std::vector<PathCommand>& commands) const;
    void Remember(const Look& look, const std::vector<PathCommand>& commands);
    // A context on fresh pixels covering box (within the target); nullptr when nothing shows.
    cairo_t* Begin(cairo_t* cr, Rect box);
    void PaintKept(cairo_t* cr) const;
    void Release();

    bool seen_ = false;
    Look look_;
    std::vector<PathCommand> commands_;
    bool built_ = false;  // the kept pixels were made (none when off the target)
    draw::SurfaceHandle pixels_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;  // where pixels_ goes on the target
};

}  // namespace engine
