/*
 * Holds a polyline's points and answers the renderer's questions: does the line look the same,
 * which pixels does it cover, which of them changed. Edits that rewrite or drop points go through
 * Changed, which lowers changedFrom_ and renews points_. The look key, the measured box and the
 * kept pixels depend on that to notice a rewrite; plain growth shows only in the count.
 * ChangedPixels compares looks recorded by LookKey, so LookKey must run first.
 */
#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/render/CairoDraw.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        log::Warning("Line '{}': a position count of {} was refused", object().name, count);
        return;
    }
    auto n = std::size_t(count);
    // Dropping points must count as a rewrite. Otherwise cutting 300 points to 200 and growing
    // back to 300 would give the old key for different points.
    if (n < positions_.size()) Changed(n);
    positions_.resize(n);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        log::Warning("Line '{}': position {} is out of range (count {})", object().name, index,
                     positionCount());
        return;
    }
    auto i = std::size_t(index);
    // Writing the same value again keeps the key, the box and the kept pixels valid.
    if (positions_[i] == position) return;
    positions_[i] = position;
    Changed(i);
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        log::Warning("Line '{}': position {} is out of range (count {})", object().name, index,
                     positionCount());
        return {};
    }
    return positions_[std::size_t(index)];
}

void LineRenderer::SetPositions(std::vector<Vec3> positions) {
    // A caller that hands over the whole list each frame keeps the pixels of the shared prefix.
    std::size_t same = 0;
    std::size_t common = std::min(positions.size(), positions_.size());
    while (same < common && positions[same] == positions_[same]) ++same;
    // Replacing A, B, C with A, B, D, E marks index 2 as changed. If the new list merely extends
    // the old one, nothing is marked and it counts as growth.
    if (same < positions_.size()) Changed(same);
    positions_.resize(same);
    for (std::size_t i = same; i < positions.size(); ++i) positions_.push_back(positions[i]);
}

void LineRenderer::AddPosition(Vec3 position) {
    positions_.push_back(position);
}

Affine LineRenderer::PointsToPixels(const Affine& worldToPixels) const {
    // The right-hand matrix applies first: local to world, then world to pixels.
    return useWorldSpace ? worldToPixels : worldToPixels * object().WorldMatrix();
}

std::uint64_t LineRenderer::LookKey(const Affine& worldToPixels) const {
    // Zero stands for a line that draws nothing. The recorded looks are left as they were, and
    // ChangedPixels refuses zero as a starting look.
    if (positions_.empty() || width <= 0 || color.a <= 0) return 0;
    LookHash style;
    // worldToPixels is added on its own because it sets the pen's width. An object scaled up under
    // a view scaled down can leave the points' matrix equal while the line gets thinner.
    style.Add(PointsToPixels(worldToPixels)).Add(worldToPixels).Add(width).Add(color);
    Looked now{0, points_, style.value(), positions_.size()};
    now.key = LookHash().Add(now.points).Add(now.style).Add(std::uint64_t(now.count)).value();
    // Only a different key shifts the history, so asking twice for the same look does not lose the
    // previous one.
    if (now.key != looked_.key) {
        lookedBefore_ = looked_;
        looked_ = now;
    }
    return now.key;
}

std::optional<Rect> LineRenderer::ChangedPixels(std::uint64_t before,
                                                const Affine& worldToPixels) const {
    const Looked& was = lookedBefore_;
    const Looked& now = looked_;
    // Only growth is told apart, and not across the length where the line starts being kept as
    // pixels (the whole line is drawn another way from there).
    bool grew = before != 0 && was.key == before && was.points == now.points &&
                was.style == now.style && was.count > 0 && was.count <= now.count &&
                was.count > kStrokeRunLength;
    // The count differs when points were added after the last LookKey; the recorded look is then
    // out of date. An empty result gives the caller no smaller area to redraw.
    if (!grew || now.count != positions_.size()) return std::nullopt;
    // Growth from 300 to 310 points measures 299 to 309, because the first new segment starts at
    // the old last point.
    return SegmentBounds(was.count - 1, now.count - 1, worldToPixels);
}

Rect LineRenderer::SegmentBounds(std::size_t first, std::size_t last,
                                 const Affine& worldToPixels) const {
    Vec2 lo{positions_[first].x, positions_[first].y}, hi = lo;
    for (std::size_t i = first + 1; i <= last; ++i) {
        lo = {std::min(lo.x, positions_[i].x), std::min(lo.y, positions_[i].y)};
        hi = {std::max(hi.x, positions_[i].x), std::max(hi.y, positions_[i].y)};
    }
    Rect box = draw::TransformedBounds(PointsToPixels(worldToPixels),
                                       {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    const Affine& w = worldToPixels;
    // The root of the determinant is the length scale of an even scaling, and fabs allows for a
    // flipped axis. At 50 pixels per unit, a width of 0.1 reaches 2.5 pixels beyond the points on
    // each side.
    float half = width / 2 * std::sqrt(std::fabs(w.a * w.d - w.b * w.c));
    return {box.x - half, box.y - half, box.w + 2 * half, box.h + 2 * half};
}

Rect LineRenderer::PixelBounds(cairo_t*, const Affine& worldToPixels) const {
    if (positions_.empty() || width <= 0 || color.a <= 0) return {};
    // The box grows with the line, so a long stroke is not walked again every frame.
    if (boxPoints_ != points_ || boxCount_ > positions_.size() || boxCount_ == 0) {
        // Measuring restarts from the first point, since a box that has only been widened cannot
        // shrink after a rewrite.
        boxPoints_ = points_;
        boxCount_ = 1;
        boxMin_ = boxMax_ = {positions_[0].x, positions_[0].y};
    }
    for (; boxCount_ < positions_.size(); ++boxCount_) {
        const Vec3& p = positions_[boxCount_];
        boxMin_ = {std::min(boxMin_.x, p.x), std::min(boxMin_.y, p.y)};
        boxMax_ = {std::max(boxMax_.x, p.x), std::max(boxMax_.y, p.y)};
    }
    Rect box = draw::TransformedBounds(
        PointsToPixels(worldToPixels),
        {boxMin_.x, boxMin_.y, boxMax_.x - boxMin_.x, boxMax_.y - boxMin_.y});
    const Affine& w = worldToPixels;
    float half = width / 2 * std::sqrt(std::fabs(w.a * w.d - w.b * w.c));
    return {box.x - half, box.y - half, box.w + 2 * half, box.h + 2 * half};
}

void LineRenderer::Draw(cairo_t* cr, const Affine& worldToPixels) const {
    if (positions_.empty() || width <= 0 || color.a <= 0) return;
    Affine pointsToPixels = PointsToPixels(worldToPixels);
    if (positions_.size() <= kStrokeRunLength) {
        // One run: a single stroke, so a see-through line fades evenly.
        raster_.Release();
        draw::SetSource(cr, color);
        // At most 256 points means a last index of 255, which StrokeRuns covers in one pass.
        StrokeRuns(cr, positions_, 0, positions_.size() - 1, pointsToPixels, worldToPixels, width);
        return;
    }
    raster_.Draw(cr, positions_, changedFrom_, pointsToPixels, worldToPixels, width, color);
    // From here growth leaves the index equal to the number of points drawn, which the raster
    // accepts as unchanged. The short branch need not set it: its Release makes the next long draw
    // start from nothing.
    changedFrom_ = positions_.size();
}

}  // namespace engine
