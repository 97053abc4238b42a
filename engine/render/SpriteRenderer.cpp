/*
 * Draws an image centred on its object, taken from a picture in memory or else from a file path.
 * Shown makes that choice for the size and bounds, and Draw makes the same one when it asks for
 * tinted pixels. ImageToLocal places image pixels in local space; PixelBounds and Draw put the
 * same matrix chain around it, so the reported box matches what is painted.
 */
#include "engine/render/SpriteRenderer.h"

#include <cstdint>

#include "engine/render/CairoDraw.h"
#include "engine/render/LookHash.h"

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
    // The box is centred on the local origin, then enclosed after the object's rotation and scale.
    return draw::TransformedBounds(object().WorldMatrix(), {-s.x / 2, -s.y / 2, s.x, s.y});
}

Affine SpriteRenderer::ImageToLocal(const CachedImage& image) const {
    float u = UnitsPerPixel();
    // Image rows run downwards; world y runs up.
    return {u, 0, 0, -u, -float(image.width) * u / 2, float(image.height) * u / 2};
}

std::uint64_t SpriteRenderer::LookKey(const Affine& worldToPixels) const {
    LookHash key;
    // The product covers both camera and object movement; moving both alike leaves the key
    // unchanged.
    key.Add(worldToPixels * object().WorldMatrix()).Add(color).Add(pixelsPerUnit);
    key.Add(std::string_view(sprite));
    // A picture held in memory is told apart by its address while this renderer holds it, and
    // by its size.
    key.Add(std::uint64_t(reinterpret_cast<std::uintptr_t>(picture.get())));
    if (picture) key.Add(picture->width).Add(picture->height);
    return key.value();
}

Rect SpriteRenderer::PixelBounds(cairo_t*, const Affine& worldToPixels) const {
    const CachedImage* image = Shown();
    // The same alpha test as in Draw: an invisible sprite covers no pixels.
    if (!image || color.a <= 0) return {};
    return draw::TransformedBounds(worldToPixels * object().WorldMatrix() * ImageToLocal(*image),
                                   {0, 0, float(image->width), float(image->height)});
}

void SpriteRenderer::Draw(cairo_t* cr, const Affine& worldToPixels) const {
    if (color.a <= 0) return;
    cairo_surface_t* pixels =
        picture ? image_.Surface(picture, color) : image_.Surface(sprite, color);
    if (!pixels) return;
    const CachedImage& image = *Shown();
    cairo_save(cr);
    // From here on user space is image pixels, so the source and rectangle start at (0, 0).
    draw::SetMatrix(cr, worldToPixels * object().WorldMatrix() * ImageToLocal(image));
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr, 0, 0, image.width, image.height);
    if (color.a >= 1) {
        cairo_fill(cr);
    } else {
        // Filling takes no separate alpha, so the rectangle becomes a clip and the paint is faded;
        // the restore below removes that clip.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, color.a);
    }
    cairo_restore(cr);
}

}  // namespace engine
