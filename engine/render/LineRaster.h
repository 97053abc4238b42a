#pragma once
// LineRaster: the pixels of one long line kept between frames, so a line that only grows costs
// the new segments each frame rather than all of them. Used by LineRenderer.
#include <cairo.h>

#include <cstddef>
#include <vector>

#include "engine/core/ChunkedList.h"
#include "engine/core/Math.h"
#include "engine/render/CairoDraw.h"

namespace engine {

class LineRaster {
public:
    LineRaster() = default;
    // A copy starts empty: the kept pixels belong to one line.
    LineRaster(const LineRaster&) {}
    LineRaster& operator=(const LineRaster&);

    // Strokes points (placed by pointsToPixels) with round caps and joins, width in the units of
    // widthToPixels, in colour. The pixels kept from the last call are reused when the points
    // before index `changedFrom` are the ones drawn then and the placement and width are the same.
    void Draw(cairo_t* cr, const ChunkedList<Vec3>& points, std::size_t changedFrom,
              const Affine& pointsToPixels, const Affine& widthToPixels, float width, Color color);
    // Frees the kept pixels.
    void Release();

private:
    bool Matches(cairo_surface_t* target, const Affine& pointsToPixels, const Affine& widthToPixels,
                 float width) const;

    draw::SurfaceHandle mask_;  // A8, the size of the target
    Affine pointsToPixels_{};
    Affine widthToPixels_{};
    float width_ = 0;
    std::size_t drawn_ = 0;  // points whose segments are in mask_
};

// Points per run of StrokeRuns; a line of up to this many points is stroked each frame, a longer
// one keeps its pixels in a LineRaster.
constexpr std::size_t kStrokeRunLength = 256;

// Strokes points[first..last] as runs of bounded length: Cairo's stroker slows down sharply on a
// single long self-crossing path, while separate opaque runs give the same pixels.
void StrokeRuns(cairo_t* cr, const ChunkedList<Vec3>& points, std::size_t first, std::size_t last,
                const Affine& pointsToPixels, const Affine& widthToPixels, float width);

}  // namespace engine
