#pragma once
// Surface: the frame's pixels, a Cairo ARGB32 image (premultiplied, native-endian 32-bit words,
// byte order B G R A on little-endian machines). The window uploads it; headless writes PNGs.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

class Surface {
public:
    Surface(int width, int height);  // pixels; sizes below 1 are raised to 1 (logged)
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return width_; }    // pixels
    int height() const { return height_; }  // pixels
    // Replaces the pixels with a cleared image of the new size; data() may move.
    void Resize(int width, int height);

    const std::uint8_t* data() const;  // first row; valid until the next Resize
    int stride() const;                // bytes from one row to the next
    // Writes the pixels as a PNG file; a failure names the file and cairo's reason.
    Result<void> WritePng(const std::string& path) const;
    // The colour at a pixel, un-premultiplied; transparent black (and a warning) when outside.
    Color Pixel(int x, int y) const;

    // The drawing context of this surface, for the renderer; lives as long as the pixels.
    cairo_t* context() const { return context_; }
    // Differs for every set of pixels made in this process (a new surface, a resize): what was
    // drawn into one is not in the next.
    std::uint64_t serial() const { return serial_; }

private:
    void Create(int width, int height);
    void Release();

    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* context_ = nullptr;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
