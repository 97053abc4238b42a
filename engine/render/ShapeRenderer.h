#pragma once
// ShapeRenderer: a vector shape in its object's local space (world units), drawn with the
// object's world transform. Fill, stroke, both or neither. A shape that looks the same as on the
// last frame is copied from pixels kept for it, which may also be made ahead of time.
#include <memory>
#include <optional>

#include "engine/render/ShapeRaster.h"
#include "engine/render/VectorPath.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class ShapeRenderer : public Behaviour<ShapeRenderer, WorldRenderer> {
public:
    VectorPath path;              // local space, world units
    std::optional<Color> fill;    // none: not filled
    std::optional<Color> stroke;  // none: not outlined
    float strokeWidth = 0.1f;     // world units; the object's scale does not thicken it
    LineCap lineCap = LineCap::Round;
    LineJoin lineJoin = LineJoin::Round;
    FillRule fillRule = FillRule::NonZero;

    void Draw(cairo_t* cr, const Affine& worldToPixels) const override;
    std::uint64_t LookKey(const Affine& worldToPixels) const override;
    Rect PixelBounds(cairo_t* cr, const Affine& worldToPixels) const override;
    bool PastesPixels() const override { return true; }

    // The pixels a draw keeps for this shape with its object at objectToWorld, through the
    // camera's worldToPixels, on a targetWidth x targetHeight frame. Reads only this
    // component's fields, so any thread may make them, from a copy that is in no world.
    std::shared_ptr<const ShapeRaster::Prepared> Prepare(const Affine& objectToWorld,
                                                         const Affine& worldToPixels,
                                                         int targetWidth, int targetHeight) const;
    // Hands this shape (and the copies made of it from now on) pixels made by Prepare; the first
    // draw they fit pastes them instead of drawing.
    void OfferPrepared(std::shared_ptr<const ShapeRaster::Prepared> prepared) {
        raster_.Offer(std::move(prepared));
    }
    bool PastesPrepared() const { return raster_.PastesPrepared(); }

private:
    bool Drawn() const { return !path.empty() && (fill || (stroke && strokeWidth > 0)); }
    ShapeRaster::Look LookFor(const Affine& worldToPixels) const;
    ShapeRaster::Look LookThrough(const Affine& pathToPixels, const Affine& worldToPixels) const;
    void LayPath(cairo_t* cr, const ShapeRaster::Look& look) const;
    void Paint(cairo_t* cr, const ShapeRaster::Look& look) const;
    Rect BoundsOf(cairo_t* cr, const ShapeRaster::Look& look) const;

    mutable ShapeRaster raster_;
};

}  // namespace engine
