#pragma once
// The stroke's self-crossing rule as plain functions, and an index that answers it per added
// vertex without walking the whole stroke.
#include <box2d/b2_dynamic_tree.h>

#include <memory>
#include <vector>

#include "engine/core/ChunkedList.h"
#include "engine/core/Math.h"

namespace Vorlicket::GameCtr::DrawLineController {

// One stroke segment; z is always 0.
struct myLine {
    engine::Vec3 StartPoint;
    engine::Vec3 EndPoint;
};

// The crossing test: false when the segments share an endpoint exactly; otherwise true when
// their axis-aligned bounding boxes overlap, edges included. The box test is the rule, on
// purpose: a finer intersection test would pass strokes this one rejects.
bool isLinesIntersect(const myLine& L1, const myLine& L2);

// Straightforward form: rebuilds every segment of the stroke and compares the newest one with
// each earlier one. Kept as the reference the index is checked against.
bool LiteralIsLineCollide(const std::vector<engine::Vec2>& points);

// The same answer, per appended vertex, from a bounding-volume tree over blocks of consecutive
// earlier segments: far below O(n) for a stroke that does not cross itself. Growing never copies
// the stroke, and starting over drops the whole index at once.
class CrossingIndex {
public:
    CrossingIndex();
    ~CrossingIndex();
    // A copy rebuilds its own tree from the same vertices.
    CrossingIndex(const CrossingIndex& other);
    CrossingIndex& operator=(const CrossingIndex& other);

    // Starts over with a stroke's first vertices (usually the press point twice).
    void Reset(const std::vector<engine::Vec2>& points);
    // Appends a vertex; returns whether the new newest segment crosses an earlier one, exactly
    // as LiteralIsLineCollide would for the whole list.
    bool Append(engine::Vec2 point);
    size_t vertexCount() const { return points_.size(); }

private:
    static constexpr size_t kSegmentsPerBlock = 64;
    struct Block {
        b2AABB box;
        int32 proxy;
    };
    struct Query;
    void Insert(size_t segment);
    myLine Segment(size_t i) const;

    engine::ChunkedList<engine::Vec2> points_;
    engine::ChunkedList<Block, 1024> blocks_;  // block b holds segments [b * 64, b * 64 + 64)
    std::unique_ptr<b2DynamicTree> tree_;      // over the blocks' boxes
};

}  // namespace Vorlicket::GameCtr::DrawLineController
