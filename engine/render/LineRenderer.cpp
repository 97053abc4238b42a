#include "engine/render/LineRenderer.h"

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
    if (same < positions_.size()) Changed(same);
    positions_.resize(same);
    for (std::size_t i = same; i < positions.size(); ++i) positions_.push_back(positions[i]);
}

void LineRenderer::AddPosition(Vec3 position) {
    positions_.push_back(position);
}

void LineRenderer::Draw(cairo_t* cr, const Affine& worldToPixels) const {
    if (positions_.empty() || width <= 0 || color.a <= 0) return;
    Affine pointsToPixels = useWorldSpace ? worldToPixels : worldToPixels * object().WorldMatrix();
    if (positions_.size() <= kStrokeRunLength) {
        // One run: a single stroke, so a see-through line fades evenly.
        raster_.Release();
        draw::SetSource(cr, color);
        StrokeRuns(cr, positions_, 0, positions_.size() - 1, pointsToPixels, worldToPixels, width);
        return;
    }
    raster_.Draw(cr, positions_, changedFrom_, pointsToPixels, worldToPixels, width, color);
    changedFrom_ = positions_.size();
}

}  // namespace engine
