/*
 * Owns a Cairo image and the drawing context on it, and reads the result back as raw bytes, a PNG
 * or single colours. The constructor and Resize both go through Create, while Resize and the
 * destructor free through Release. Readers flush first, so drawing still pending reaches memory.
 */
#include "engine/render/Surface.h"

#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/LookHash.h"

namespace engine {

Surface::Surface(int width, int height) {
    Create(width, height);
}

Surface::~Surface() {
    Release();
}

void Surface::Resize(int width, int height) {
    Release();
    Create(width, height);
}

void Surface::Create(int width, int height) {
    if (width < 1 || height < 1) {
        log::Warning("A surface of {} x {} pixels was asked for; using at least 1 x 1", width,
                     height);
        // Each side is raised on its own: 0 x 50 becomes 1 x 50.
        width = width < 1 ? 1 : width;
        height = height < 1 ? 1 : height;
    }
    width_ = width;
    height_ = height;
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Taken on each creation, even at an unchanged size, because the new image starts out empty.
    serial_ = UniqueLookSerial();
    context_ = cairo_create(surface_);
}

void Surface::Release() {
    if (context_) cairo_destroy(context_);
    if (surface_) cairo_surface_destroy(surface_);
    // Cleared so that a repeated Release frees nothing twice.
    context_ = nullptr;
    surface_ = nullptr;
}

const std::uint8_t* Surface::data() const {
    cairo_surface_flush(surface_);
    return cairo_image_surface_get_data(surface_);
}

int Surface::stride() const {
    return cairo_image_surface_get_stride(surface_);
}

Result<void> Surface::WritePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return Fail("cannot write the image '" + path + "': " + cairo_status_to_string(status));
    return Done();
}

Color Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        log::Warning("Pixel ({}, {}) is outside the {} x {} surface", x, y, width_, height_);
        return {0, 0, 0, 0};
    }
    // Widened before multiplying, so a large offset does not overflow int.
    const std::uint8_t* row = data() + std::ptrdiff_t(y) * stride();
    std::uint32_t word = 0;
    // Copying the whole word keeps the shifts below independent of byte order.
    std::memcpy(&word, row + std::ptrdiff_t(x) * 4, sizeof word);
    float a = float((word >> 24) & 0xff) / 255.0f;
    // Nothing can be divided by zero alpha.
    if (a == 0) return {0, 0, 0, 0};
    // Colours are stored multiplied by alpha: in 0x80400000 red is 64 and alpha 128, which gives
    // 64 / 128 = 0.5.
    auto channel = [&](int shift) { return float((word >> shift) & 0xff) / 255.0f / a; };
    return {channel(16), channel(8), channel(0), a};
}

}  // namespace engine
