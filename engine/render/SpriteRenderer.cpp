#include "engine/render/SpriteRenderer.h"

#include "engine/render/CairoDraw.h"

namespace engine {

float SpriteRenderer::UnitsPerPixel() const {
    // A zero or negative density would make an infinite sprite; draw it at the default instead.
    return 1.0f / (pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f);
}

const CachedImage* SpriteRenderer::Shown() const {
    return picture ? image_.Image(picture) : image_.Image(sprite);
}

Vec2 SpriteRenderer::spriteSize() const {
    const CachedImage* image = Shown();
    if (!image) return {};
    return Vec2{float(image->width), float(image->height)} * UnitsPerPixel();
}

Rect SpriteRenderer::bounds() const {
    Vec2 s = spriteSize();
    return draw::TransformedBounds(object().WorldMatrix(), {-s.x / 2, -s.y / 2, s.x, s.y});
}

void SpriteRenderer::Draw(cairo_t* cr, const Affine& worldToPixels) const {
    if (color.a <= 0) return;
    cairo_surface_t* pixels =
        picture ? image_.Surface(picture, color) : image_.Surface(sprite, color);
    if (!pixels) return;
    const CachedImage& image = *Shown();
    float u = UnitsPerPixel();
    // Image rows run downwards; world y runs up.
    Affine imageToLocal{u, 0, 0, -u, -float(image.width) * u / 2, float(image.height) * u / 2};
    cairo_save(cr);
    draw::SetMatrix(cr, worldToPixels * object().WorldMatrix() * imageToLocal);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr, 0, 0, image.width, image.height);
    if (color.a >= 1) {
        cairo_fill(cr);
    } else {
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, color.a);
    }
    cairo_restore(cr);
}

}  // namespace engine
