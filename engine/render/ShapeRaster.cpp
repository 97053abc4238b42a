/*
 * Holds a shape's painted pixels between draws and decides when they can be used again. When the
 * look or commands differ from the remembered ones, Remember drops the old pixels and TakePrepared
 * tries the offered ones; failing that, Make paints new ones on the context from Begin. PaintKept
 * then copies whatever is held. Prepare goes through the same Make without touching any raster,
 * and its result comes in through Offer.
 */
#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CairoDraw.h"

namespace engine {

namespace {
bool SameCommand(const PathCommand& a, const PathCommand& b) {
    return a.kind == b.kind && a.points[0] == b.points[0] && a.points[1] == b.points[1] &&
           a.points[2] == b.points[2];
}
}  // namespace

// look_ and commands_ keep their old contents, but with seen_ false they cannot match, so the next
// Draw goes through Remember and gets a chance to take the shared offer.
ShapeRaster& ShapeRaster::operator=(const ShapeRaster& other) {
    Release();
    seen_ = false;
    prepared_ = other.prepared_;
    return *this;
}

void ShapeRaster::Release() {
    kept_.reset();
    built_ = false;
}

bool ShapeRaster::Same(const Look& a, const std::vector<PathCommand>& aCommands, const Look& b,
                       const std::vector<PathCommand>& bCommands) {
    return draw::SameAffine(a.pathToPixels, b.pathToPixels) &&
           draw::SameAffine(a.widthToPixels, b.widthToPixels) && a.fill == b.fill &&
           a.stroke == b.stroke && a.strokeWidth == b.strokeWidth && a.cap == b.cap &&
           a.join == b.join && a.rule == b.rule &&
           std::equal(aCommands.begin(), aCommands.end(), bCommands.begin(), bCommands.end(),
                      SameCommand);
}

bool ShapeRaster::Matches(const Look& look, const std::vector<PathCommand>& commands) const {
    return seen_ && Same(look, commands, look_, commands_);
}

// Must run after Remember: it compares the offer with look_ and commands_, and Remember would
// release the pixels it adopts.
bool ShapeRaster::TakePrepared(cairo_t* cr) {
    if (!prepared_) return false;
    Size target = TargetSize(cr);
    // The size counts because Begin cuts the pixels to the target, so the same look on another
    // size may hold a different part of the shape.
    if (prepared_->targetWidth != target.width || prepared_->targetHeight != target.height ||
        !Same(prepared_->look, prepared_->commands, look_, commands_))
        return false;
    // Set even if the offer has no surface: the shape then lies off the target, and Draw must not
    // try to make it again.
    built_ = true;
    kept_ = Shared(prepared_);
    return true;
}

std::shared_ptr<const ShapeRaster::Prepared> ShapeRaster::Prepare(
    const Look& look, const std::vector<PathCommand>& commands, int targetWidth, int targetHeight,
    const std::function<Rect(cairo_t*)>& bounds, const std::function<void(cairo_t*)>& paint) {
    auto prepared = std::make_shared<Prepared>();
    prepared->look = look;
    prepared->commands = commands;
    prepared->targetWidth = targetWidth;
    prepared->targetHeight = targetHeight;
    // The bounds are measured on a context of its own, as a draw measures them on the target's.
    draw::SurfaceHandle scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    cairo_t* measure = cairo_create(scratch.get());
    Rect box = bounds(measure);
    cairo_destroy(measure);
    Make(prepared->pixels, box, {targetWidth, targetHeight}, paint);
    return prepared;
}

void ShapeRaster::Remember(const Look& look, const std::vector<PathCommand>& commands) {
    Release();
    seen_ = true;
    look_ = look;
    commands_ = commands;
}

ShapeRaster::Size ShapeRaster::TargetSize(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    return {cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
}

cairo_t* ShapeRaster::Begin(Pixels& pixels, Rect box, Size target) {
    Rect onTarget = draw::Intersect(box, {0, 0, float(target.width), float(target.height)});
    pixels.x = int(std::floor(onTarget.x));
    pixels.y = int(std::floor(onTarget.y));
    // Rounds outwards to whole pixels: a box from 10.3 to 15.5 gives x 10 and width 16 - 10 = 6.
    pixels.width = int(std::ceil(onTarget.x + onTarget.w)) - pixels.x;
    pixels.height = int(std::ceil(onTarget.y + onTarget.h)) - pixels.y;
    if (onTarget.w <= 0 || onTarget.h <= 0) return nullptr;
    pixels.surface.reset(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height));
    // Drawn at the target's coordinates, so the kept pixels match a direct draw exactly.
    cairo_surface_set_device_offset(pixels.surface.get(), -pixels.x, -pixels.y);
    return cairo_create(pixels.surface.get());
}

void ShapeRaster::PaintKept(cairo_t* cr) const {
    if (!kept_ || !kept_->surface) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The surface's device offset applies when it is a source too, so an origin of 0, 0 puts its
    // pixels back at x, y on the target.
    cairo_set_source_surface(cr, kept_->surface.get(), 0, 0);
    cairo_rectangle(cr, kept_->x, kept_->y, kept_->width, kept_->height);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace engine
