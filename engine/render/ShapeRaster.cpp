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

ShapeRaster& ShapeRaster::operator=(const ShapeRaster&) {
    Release();
    seen_ = false;
    return *this;
}

void ShapeRaster::Release() {
    pixels_.reset();
    built_ = false;
}

bool ShapeRaster::Matches(const Look& look, const std::vector<PathCommand>& commands) const {
    return seen_ && draw::SameAffine(look.pathToPixels, look_.pathToPixels) &&
           draw::SameAffine(look.widthToPixels, look_.widthToPixels) && look.fill == look_.fill &&
           look.stroke == look_.stroke && look.strokeWidth == look_.strokeWidth &&
           look.cap == look_.cap && look.join == look_.join && look.rule == look_.rule &&
           std::equal(commands.begin(), commands.end(), commands_.begin(), commands_.end(),
                      SameCommand);
}

void ShapeRaster::Remember(const Look& look, const std::vector<PathCommand>& commands) {
    Release();
    seen_ = true;
    look_ = look;
    commands_ = commands;
}

cairo_t* ShapeRaster::Begin(cairo_t* cr, Rect box) {
    cairo_surface_t* target = cairo_get_target(cr);
    Rect onTarget = draw::Intersect(box, {0, 0, float(cairo_image_surface_get_width(target)),
                                          float(cairo_image_surface_get_height(target))});
    x_ = int(std::floor(onTarget.x));
    y_ = int(std::floor(onTarget.y));
    width_ = int(std::ceil(onTarget.x + onTarget.w)) - x_;
    height_ = int(std::ceil(onTarget.y + onTarget.h)) - y_;
    if (onTarget.w <= 0 || onTarget.h <= 0) return nullptr;
    pixels_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    // Drawn at the target's coordinates, so the kept pixels match a direct draw exactly.
    cairo_surface_set_device_offset(pixels_.get(), -x_, -y_);
    return cairo_create(pixels_.get());
}

void ShapeRaster::PaintKept(cairo_t* cr) const {
    if (!pixels_) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, pixels_.get(), 0, 0);
    cairo_rectangle(cr, x_, y_, width_, height_);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace engine
