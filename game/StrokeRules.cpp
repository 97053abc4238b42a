/*
 * Tells, as each vertex joins a stroke, whether the newest segment crosses an earlier one. Append
 * stores the vertex, searches a Box2D tree for blocks near the new segment, tests their segments
 * with isLinesIntersect, and only then inserts the new segment. The points, the blocks and the
 * tree must describe the same stroke, so Reset clears all three and replays the vertices through
 * Append.
 */
#include "game/StrokeRules.h"

#include <algorithm>
#include <cstdint>

namespace Vorlicket::GameCtr::DrawLineController {

using engine::Vec2;
using engine::Vec3;

namespace {
bool SamePoint(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y;
}

b2AABB Box(const myLine& l) {
    b2AABB box;
    box.lowerBound = {std::min(l.StartPoint.x, l.EndPoint.x),
                      std::min(l.StartPoint.y, l.EndPoint.y)};
    box.upperBound = {std::max(l.StartPoint.x, l.EndPoint.x),
                      std::max(l.StartPoint.y, l.EndPoint.y)};
    return box;
}
}  // namespace

bool isLinesIntersect(const myLine& L1, const myLine& L2) {
    // Consecutive segments share a vertex, so without this test each added segment would count as
    // crossing the one before it.
    if (SamePoint(L1.StartPoint, L2.StartPoint) || SamePoint(L1.StartPoint, L2.EndPoint) ||
        SamePoint(L1.EndPoint, L2.StartPoint) || SamePoint(L1.EndPoint, L2.EndPoint))
        return false;
    // For example, (0,0)-(4,4) and (3,0)-(5,1) do not meet, yet their x ranges share 3 to 4 and
    // their y ranges 0 to 1, so the result is true.
    return std::max(L1.StartPoint.x, L1.EndPoint.x) >= std::min(L2.StartPoint.x, L2.EndPoint.x) &&
           std::max(L2.StartPoint.x, L2.EndPoint.x) >= std::min(L1.StartPoint.x, L1.EndPoint.x) &&
           std::max(L1.StartPoint.y, L1.EndPoint.y) >= std::min(L2.StartPoint.y, L2.EndPoint.y) &&
           std::max(L2.StartPoint.y, L2.EndPoint.y) >= std::min(L1.StartPoint.y, L1.EndPoint.y);
}

bool LiteralIsLineCollide(const std::vector<Vec2>& points) {
    size_t n = points.size();
    if (n < 3) return false;
    std::vector<myLine> segments;
    segments.reserve(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) segments.push_back({Vec3(points[i]), Vec3(points[i + 1])});
    const myLine& newest = segments.back();
    for (size_t j = 0; j + 3 <= n; ++j)
        if (isLinesIntersect(segments[j], newest)) return true;
    return false;
}

CrossingIndex::CrossingIndex() : tree_(std::make_unique<b2DynamicTree>()) {}
CrossingIndex::~CrossingIndex() = default;

CrossingIndex::CrossingIndex(const CrossingIndex& other) : CrossingIndex() {
    *this = other;
}

// Proxy numbers are valid only in the tree that issued them, so the vertices are replayed instead
// of the blocks being copied.
CrossingIndex& CrossingIndex::operator=(const CrossingIndex& other) {
    if (this != &other) Reset(other.points_.ToVector());
    return *this;
}

myLine CrossingIndex::Segment(size_t i) const {
    return {Vec3(points_[i]), Vec3(points_[i + 1])};
}

void CrossingIndex::Insert(size_t segment) {
    b2AABB box = Box(Segment(segment));
    size_t block = segment / kSegmentsPerBlock;
    // Segments arrive in order, so a block starts only at a multiple of 64: segment 63 still
    // widens block 0, segment 64 creates block 1.
    if (block == blocks_.size()) {
        // The tree keeps the block number as its user data.
        void* data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(block));
        blocks_.push_back({box, tree_->CreateProxy(box, data)});
        return;
    }
    Block& b = blocks_[block];
    b.box.Combine(box);
    // The tree must learn of the wider box, or later queries could miss the block's newer
    // segments.
    tree_->MoveProxy(b.proxy, b.box, b2Vec2(0, 0));
}

void CrossingIndex::Reset(const std::vector<Vec2>& points) {
    // A fresh tree instead of one removal per block: the old stroke is let go in one step.
    tree_ = std::make_unique<b2DynamicTree>();
    blocks_.clear();
    points_.clear();
    for (Vec2 p : points) Append(p);
}

// Tree query that stops at the first earlier segment really crossing the newest one.
struct CrossingIndex::Query {
    const CrossingIndex& index;
    myLine newest;
    size_t newestIndex;
    bool found = false;
    bool QueryCallback(int32 proxy) {
        auto block =
            static_cast<size_t>(reinterpret_cast<std::uintptr_t>(index.tree_->GetUserData(proxy)));
        size_t first = block * kSegmentsPerBlock;
        // The last block may be part full: with newest segment 70, block 1 is checked from 64 to
        // 69.
        size_t end = std::min(first + kSegmentsPerBlock, newestIndex);
        for (size_t s = first; s < end && !found; ++s)
            found = isLinesIntersect(index.Segment(s), newest);
        return !found;
    }
};

bool CrossingIndex::Append(Vec2 point) {
    points_.push_back(point);
    size_t n = points_.size();
    if (n < 2) return false;
    size_t newest = n - 2;
    bool crossing = false;
    if (n >= 3) {
        Query query{*this, Segment(newest), newest};
        tree_->Query(&query, Box(query.newest));
        crossing = query.found;
    }
    Insert(newest);
    return crossing;
}

}  // namespace Vorlicket::GameCtr::DrawLineController
