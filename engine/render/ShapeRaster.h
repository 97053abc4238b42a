#pragma once
// ShapeRaster: the pixels of a shape as it looks now, kept so a still picture costs one small
// image copy per shape and frame instead of a fresh fill and stroke. A shape that changes (moving,
// or its camera moving) makes its pixels again. Pixels may also be made ahead of time, on another
// thread, and offered to the raster: the first draw whose look they fit pastes them.
#include <cairo.h>

#include <functional>
#include <memory>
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

    // Kept pixels and where they go on the target.
    struct Pixels {
        draw::SurfaceHandle surface;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Pixels made ahead of time for one look of one path on a target of one size, exactly as a
    // draw would keep them. Immutable once made: copies of a template share them.
    struct Prepared {
        Look look;
        std::vector<PathCommand> commands;
        int targetWidth = 0, targetHeight = 0;
        Pixels pixels;  // no surface when the shape falls outside the target
    };

    ShapeRaster() = default;
    // A copy starts empty, as the kept pixels belong to one shape; pixels offered ahead of time
    // are shared with it.
    ShapeRaster(const ShapeRaster& other) : prepared_(other.prepared_) {}
    ShapeRaster& operator=(const ShapeRaster&);

    // Makes the pixels Draw would keep for this look on a targetWidth x targetHeight image
    // surface; safe on any thread. bounds and paint are as for Draw.
    static std::shared_ptr<const Prepared> Prepare(const Look& look,
                                                   const std::vector<PathCommand>& commands,
                                                   int targetWidth, int targetHeight,
                                                   const std::function<Rect(cairo_t*)>& bounds,
                                                   const std::function<void(cairo_t*)>& paint);
    // Offers pixels made ahead of time; a first draw with their look and target pastes them.
    void Offer(std::shared_ptr<const Prepared> prepared) { prepared_ = std::move(prepared); }
    // The pixels last pasted are the ones offered ahead of time.
    bool PastesPrepared() const { return kept_ && prepared_ && kept_ == Shared(prepared_); }

    // Draws the shape: paint(cairo_t*) draws it into the context it is given; bounds(cairo_t*)
    // returns the pixel box it covers. The pixels are made once per look and commands and
    // copied on every call, so a shape drawn again in part (the renderer redraws only what
    // changed) gives exactly the pixels it gave before.
    template <class Bounds, class Paint>
    void Draw(cairo_t* cr, const Look& look, const std::vector<PathCommand>& commands,
              Bounds&& bounds, Paint&& paint) {
        if (!Matches(look, commands)) {
            Remember(look, commands);
            TakePrepared(cr);
        }
        if (!built_) {
            built_ = true;
            auto pixels = std::make_shared<Pixels>();
            Make(*pixels, bounds(cr), TargetSize(cr), paint);
            kept_ = std::move(pixels);
        }
        PaintKept(cr);
    }

private:
    struct Size {
        int width = 0, height = 0;
    };
    static bool Same(const Look& a, const std::vector<PathCommand>& aCommands, const Look& b,
                     const std::vector<PathCommand>& bCommands);
    bool Matches(const Look& look, const std::vector<PathCommand>& commands) const;
    void Remember(const Look& look, const std::vector<PathCommand>& commands);
    // Adopts the offered pixels when they were made for the look just remembered and cr's target.
    bool TakePrepared(cairo_t* cr);
    static Size TargetSize(cairo_t* cr);
    // A context on fresh pixels covering box (within the target); nullptr when nothing shows.
    static cairo_t* Begin(Pixels& pixels, Rect box, Size target);
    // Fresh pixels covering box, painted by paint(cairo_t*); none when nothing shows.
    template <class Paint>
    static void Make(Pixels& pixels, Rect box, Size target, Paint& paint) {
        if (cairo_t* kept = Begin(pixels, box, target)) {
            paint(kept);
            cairo_destroy(kept);
            cairo_surface_flush(pixels.surface.get());
        }
    }
    static std::shared_ptr<const Pixels> Shared(const std::shared_ptr<const Prepared>& prepared) {
        return {prepared, &prepared->pixels};
    }
    void PaintKept(cairo_t* cr) const;
    void Release();

    bool seen_ = false;
    Look look_;
    std::vector<PathCommand> commands_;
    bool built_ = false;                  // the kept pixels were made (none when off the target)
    std::shared_ptr<const Pixels> kept_;  // own, or shared with the offered ones
    std::shared_ptr<const Prepared> prepared_;
};

}  // namespace engine
