#include "engine/render/Image.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/CairoDraw.h"

namespace engine {

namespace {
// The part of r the picture covers: all of it, or the largest box of the picture's shape.
Rect PictureRect(Rect r, const CachedImage& image, bool preserveAspect) {
    if (!preserveAspect || image.width <= 0 || image.height <= 0) return r;
    float scale = std::min(r.w / float(image.width), r.h / float(image.height));
    float w = float(image.width) * scale, h = float(image.height) * scale;
    return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}
}  // namespace

void Image::AddLook(LookHash& key) const {
    key.Add(color).Add(std::string_view(sprite)).Add(preserveAspect).Add(cornerRadius);
    key.Add(outline).Add(outlineWidth);
    // A picture held in memory is told apart by its address while this image holds it, and by
    // its size.
    key.Add(std::uint64_t(reinterpret_cast<std::uintptr_t>(picture.get())));
    if (picture) key.Add(picture->width).Add(picture->height);
}

Rect Image::InkBox() const {
    if (color.a <= 0 && !(outline && outlineWidth > 0)) return {};
    return object().LocalRect();
}

void Image::DrawUi(cairo_t* cr, Color tint) const {
    Rect r = object().LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    Color c = draw::Multiply(color, tint);
    if (c.a > 0) {
        cairo_surface_t* pixels = picture ? image_.Surface(picture, c) : image_.Surface(sprite, c);
        cairo_new_path(cr);
        if (pixels) {
            const CachedImage& image = picture ? *image_.Image(picture) : *image_.Image(sprite);
            Rect p = PictureRect(r, image, preserveAspect);
            cairo_save(cr);
            draw::AppendRoundedRect(cr, p, cornerRadius);
            cairo_clip(cr);
            // Picture rows run downwards from the top edge; layout y runs up.
            cairo_translate(cr, p.x, p.y + p.h);
            cairo_scale(cr, p.w / float(image.width), -p.h / float(image.height));
            cairo_set_source_surface(cr, pixels, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint_with_alpha(cr, c.a);
            cairo_restore(cr);
        } else {  // no sprite, or one that cannot be read: the plain colour stands in
            draw::AppendRoundedRect(cr, r, cornerRadius);
            draw::SetSource(cr, c);
            cairo_fill(cr);
        }
    }
    if (outline && outlineWidth > 0) {
        float half = std::min({outlineWidth / 2, r.w / 2, r.h / 2});
        Rect inner{r.x + half, r.y + half, r.w - 2 * half, r.h - 2 * half};
        cairo_new_path(cr);
        draw::AppendRoundedRect(cr, inner, std::max(0.0f, cornerRadius - half));
        draw::SetSource(cr, draw::Multiply(*outline, tint));
        cairo_set_line_width(cr, 2 * half);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

}  // namespace engine
