#pragma once
// LineRenderer: a polyline of positions stroked with round caps and joins. Positions are world
// points, or points in the object's local space when useWorldSpace is false. A line that only
// grows costs its new segments per frame, so strokes of 100,000 points stay cheap to draw.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/ChunkedList.h"
#include "engine/render/LineRaster.h"
#include "engine/render/LookHash.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class LineRenderer : public Behaviour<LineRenderer, WorldRenderer> {
public:
    float width = 0.1f;  // world units; the object's scale does not thicken it
    Color color{0, 0, 0, 1};
    bool useWorldSpace = true;  // false: positions are in the object's local space

    int positionCount() const { return int(positions_.size()); }
    // Grows with points at the origin, or drops the last points; a negative count is refused.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 position);  // an index out of range is refused (logged)
    Vec3 GetPosition(int index) const;           // the origin (logged) when out of range
    void SetPositions(std::vector<Vec3> positions);
    void AddPosition(Vec3 position);  // constant time: no position already there is copied
    const ChunkedList<Vec3>& positions() const { return positions_; }

    void Draw(cairo_t* cr, const Affine& worldToPixels) const override;
    std::uint64_t LookKey(const Affine& worldToPixels) const override;
    Rect PixelBounds(cairo_t* cr, const Affine& worldToPixels) const override;
    // A long line is pasted from its kept pixels; a short one is stroked afresh.
    bool PastesPixels() const override { return positions_.size() > kStrokeRunLength; }
    // A line that only grew since `before` changed only around its new segments.
    std::optional<Rect> ChangedPixels(std::uint64_t before,
                                      const Affine& worldToPixels) const override;

private:
    void Changed(std::size_t index) {
        changedFrom_ = std::min(changedFrom_, index);
        points_ = UniqueLookSerial();
    }
    Affine PointsToPixels(const Affine& worldToPixels) const;
    // The pixel box of the segments between points first and last, with the stroke's width.
    Rect SegmentBounds(std::size_t first, std::size_t last, const Affine& worldToPixels) const;

    ChunkedList<Vec3> positions_;
    // Lowest index changed since the kept pixels were last brought up to date.
    mutable std::size_t changedFrom_ = 0;
    mutable LineRaster raster_;

    // Stands for the points as they were last changed other than by growing: with the count, it
    // names the whole list.
    std::uint64_t points_ = UniqueLookSerial();
    struct Looked {
        std::uint64_t key = 0, points = 0, style = 0;
        std::size_t count = 0;
    };
    mutable Looked looked_, lookedBefore_;  // the last two different looks handed out
    // The box of the points (their own units) measured so far.
    mutable std::uint64_t boxPoints_ = 0;
    mutable std::size_t boxCount_ = 0;
    mutable Vec2 boxMin_{}, boxMax_{};
};

}  // namespace engine
