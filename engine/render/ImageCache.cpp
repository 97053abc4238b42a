/*
 * Resolves a path or an in-memory picture to pixels and multiplies a colour into them. ImageCache
 * keeps the result of each file read, while a TintedImage remembers its last source and at most
 * one recoloured copy. Surface goes through Image, which drops that copy when the source changes,
 * then through Tinted, which returns the shared pixels for white and otherwise reuses or repaints
 * the copy. The returned surface stays owned here, so callers must not destroy it.
 */
#include "engine/render/ImageCache.h"

#include <cstdint>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {

ImageCache& ImageCache::Shared() {
    static ImageCache cache;
    return cache;
}

std::shared_ptr<const CachedImage> ImageCache::Get(const std::string& path) {
    auto it = images_.find(path);
    if (it == images_.end()) {
        std::shared_ptr<const CachedImage> image;
        // Cairo returns a surface object even on failure, so the status decides, and the failing
        // branch still has to destroy it.
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            image = std::make_shared<const CachedImage>(
                CachedImage{draw::SurfaceHandle(s), cairo_image_surface_get_width(s),
                            cairo_image_surface_get_height(s)});
        } else {
            log::Warning("Could not read the image '{}': {}; it is not drawn", path,
                         cairo_status_to_string(cairo_surface_status(s)));
            cairo_surface_destroy(s);
        }
        // A null image is stored as well; the next call finds the entry and neither reads the file
        // nor logs again.
        it = images_.emplace(path, std::move(image)).first;
    }
    return it->second;
}

// Takes nothing from the other view. path_ and image_ must be emptied together: a path left behind
// would match the next request and return the null image.
TintedImage& TintedImage::operator=(const TintedImage&) {
    DropTinted();
    path_.clear();
    fromPicture_ = false;
    image_.reset();
    return *this;
}

void TintedImage::DropTinted() {
    tinted_.reset();
}

const CachedImage* TintedImage::Image(const std::string& path) {
    // The flag matters for an empty path: after a picture path_ is empty too, and comparing paths
    // alone would return that picture.
    if (fromPicture_ || path != path_) {
        DropTinted();
        path_ = path;
        fromPicture_ = false;
        image_ = path.empty() ? nullptr : ImageCache::Shared().Get(path);
    }
    return image_.get();
}

const CachedImage* TintedImage::Image(const std::shared_ptr<const CachedImage>& picture) {
    // Compares addresses, not pixels. Holding the old picture in image_ keeps its address from
    // being reused by a new one.
    if (!fromPicture_ || picture != image_) {
        DropTinted();
        path_.clear();
        fromPicture_ = true;
        image_ = picture;
    }
    return image_.get();
}

cairo_surface_t* TintedImage::Surface(const std::string& path, Color tint) {
    return Tinted(Image(path), tint);
}

cairo_surface_t* TintedImage::Surface(const std::shared_ptr<const CachedImage>& picture,
                                      Color tint) {
    return Tinted(Image(picture), tint);
}

cairo_surface_t* TintedImage::Tinted(const CachedImage* image, Color tint) {
    if (!image) return nullptr;
    if (tint.r == 1 && tint.g == 1 && tint.b == 1) return image->surface.get();
    // Alpha is fixed at 1 so that a fade, which changes only alpha, does not repaint the copy.
    Color rgb{tint.r, tint.g, tint.b, 1};
    if (tinted_ && tintedWith_ == rgb) return tinted_.get();

    // Premultiplied channels scale by the tint just as the plain colour would.
    if (!tinted_)
        tinted_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->width, image->height));
    // A copy made for another tint is overwritten in place; its size still fits, because a change
    // of source drops it.
    tintedWith_ = rgb;
    cairo_surface_flush(image->surface.get());
    cairo_surface_flush(tinted_.get());
    const std::uint8_t* src = cairo_image_surface_get_data(image->surface.get());
    std::uint8_t* dst = cairo_image_surface_get_data(tinted_.get());
    int srcStride = cairo_image_surface_get_stride(image->surface.get());
    int dstStride = cairo_image_surface_get_stride(tinted_.get());
    auto scale = [](std::uint32_t v, float t) {
        // Rounds to nearest: 255 at 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the result within
        // its byte, so it cannot spill into the next channel.
        return std::uint32_t(float(v) * Clamp01(t) + 0.5f);
    };
    for (int y = 0; y < image->height; ++y) {
        const std::uint8_t* s = src + std::ptrdiff_t(y) * srcStride;
        std::uint8_t* d = dst + std::ptrdiff_t(y) * dstStride;
        for (int x = 0; x < image->width; ++x) {
            std::uint32_t w;
            std::memcpy(&w, s + 4 * x, 4);
            // Alpha is carried over and colours can only shrink, so no channel exceeds its alpha,
            // as premultiplied pixels require.
            std::uint32_t out = (w & 0xff000000u) | (scale((w >> 16) & 0xff, rgb.r) << 16) |
                                (scale((w >> 8) & 0xff, rgb.g) << 8) | scale(w & 0xff, rgb.b);
            std::memcpy(d + 4 * x, &out, 4);
        }
    }
    // Pairs with the flush above: Cairo must be told that the pixels were written directly, or it
    // may draw stale ones.
    cairo_surface_mark_dirty(tinted_.get());
    return tinted_.get();
}

}  // namespace engine
