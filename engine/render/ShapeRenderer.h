#pragma once
// ShapeRenderer: a vector shape in its object's local space (world units), drawn with the
// object's world transform. Fill, stroke, both or neither.
#include <optional>

#include "engine/render/VectorPath.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class ShapeRenderer : public Behaviour<ShapeRenderer, WorldRenderer> {
public:
    VectorPath path;                 // local space, world units
    std::optional<Color> fill;       // none: not filled
    std::optional<Color> stroke;     // none: not outlined
    float strokeWidth = 0.1f;        // world units; the object's scale does not thicken it
    LineCap lineCap = LineCap::Round;
    LineJoin lineJoin = LineJoin::Round;
    FillRule fillRule = FillRule::NonZero;

    void Draw(cairo_t* cr, const Affine& worldToPixels) const override;
};

}  // namespace engine
