#pragma once
// PNG images read once per path (Cairo premultiplied ARGB32) and kept for the whole run.
#include <cairo.h>

#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/CairoDraw.h"

namespace engine {

struct CachedImage {
    cairo_surface_t* surface = nullptr;  // owned by the cache
    int width = 0;                       // pixels
    int height = 0;                      // pixels
};

class ImageCache {
public:
    // The process-wide cache; its images live until the process ends.
    static ImageCache& Shared();

    ImageCache() = default;
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The image read from path (read on the first call only), or nullptr when it cannot be read;
    // a failure is logged once and remembered. The pointer stays valid as long as the cache.
    const CachedImage* Get(const std::string& path);

private:
    std::unordered_map<std::string, CachedImage> images_;
};

// One component's view of a cached image: remembers the path it resolved and keeps a tinted
// copy when the tint is not white. A copy starts empty, since the tinted copy belongs to one owner.
class TintedImage {
public:
    TintedImage() = default;
    TintedImage(const TintedImage&) {}
    TintedImage& operator=(const TintedImage&);

    // The image at path ("" for none), or nullptr when there is none or it cannot be read.
    const CachedImage* Image(const std::string& path);
    // The pixels to paint for path with the tint's colour multiplied in (its alpha is not).
    cairo_surface_t* Surface(const std::string& path, Color tint);

private:
    void DropTinted();

    std::string path_;
    const CachedImage* image_ = nullptr;
    draw::SurfaceHandle tinted_;
    Color tintedWith_{};
};

}  // namespace engine
