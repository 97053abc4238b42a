#pragma once
// PNG images read once per path (Cairo premultiplied ARGB32) and kept for the whole run.
#include <cairo.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/CairoDraw.h"

namespace engine {

struct CachedImage {
    draw::SurfaceHandle surface;  // the pixels, owned
    int width = 0;                // pixels
    int height = 0;               // pixels
};

// Shared by every engine of the process: the pictures are read-only copies of files, so sharing
// them is sound (see Engine.h).
class ImageCache {
public:
    // The process-wide cache; its images live until the process ends or Clear.
    static ImageCache& Shared();

    // The image read from path (read on the first call only), or nullptr when it cannot be read;
    // a failure is logged once and remembered. Holders keep the image alive.
    std::shared_ptr<const CachedImage> Get(const std::string& path);
    // Forgets every image and failure, so the next Get reads its file again (test fixtures,
    // between tests). Images still held stay valid for their holders.
    void Clear() { images_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const CachedImage>> images_;
};

// One component's view of a cached image, or of a picture made at run time: remembers what it
// resolved and keeps a tinted copy when the tint is not white. A copy starts empty, since the
// tinted copy belongs to one owner.
class TintedImage {
public:
    TintedImage() = default;
    TintedImage(const TintedImage&) {}
    TintedImage& operator=(const TintedImage&);

    // The image at path ("" for none), or nullptr when there is none or it cannot be read. It
    // stays valid while this view keeps that path.
    const CachedImage* Image(const std::string& path);
    // The same for a picture held in memory (nullptr for none); valid while this view keeps it.
    const CachedImage* Image(const std::shared_ptr<const CachedImage>& picture);
    // The pixels to paint for path (or picture) with the tint's colour multiplied in (its alpha
    // is not).
    cairo_surface_t* Surface(const std::string& path, Color tint);
    cairo_surface_t* Surface(const std::shared_ptr<const CachedImage>& picture, Color tint);

private:
    void DropTinted();
    cairo_surface_t* Tinted(const CachedImage* image, Color tint);

    std::string path_;
    bool fromPicture_ = false;  // image_ is a picture handed over, not the file at path_
    std::shared_ptr<const CachedImage> image_;
    draw::SurfaceHandle tinted_;
    Color tintedWith_{};
};

}  // namespace engine
