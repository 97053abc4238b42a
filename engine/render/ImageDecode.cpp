#include "engine/render/ImageDecode.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <string>

namespace engine {

namespace {

struct Header {
    const char* type;  // SDL2_image's name of the format
    std::uint32_t width;
    std::uint32_t height;
};

std::uint32_t BigEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | std::uint8_t(b[at + std::size_t(i)]);
    return v;
}

// A PNG's size: the IHDR chunk comes first, right after the signature.
std::optional<Header> PngHeader(std::string_view b) {
    static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
    if (b.size() < 24 || b.substr(0, 8) != kSignature || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    return Header{"PNG", BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
}

// A JPEG's size: from its first start-of-frame segment, walking the segments before it.
std::optional<Header> JpegHeader(std::string_view b) {
    if (b.size() < 4 || std::uint8_t(b[0]) != 0xFF || std::uint8_t(b[1]) != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (std::uint8_t(b[at]) != 0xFF) return std::nullopt;
        const std::uint8_t marker = std::uint8_t(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length follows
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before a frame
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            return Header{"JPG", BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2)};
        }
        at += 2 + BigEndian(b, at + 2, 2);
    }
    return std::nullopt;
}

// Cairo's premultiplied ARGB32 from SDL's straight-alpha ARGB8888 (both native-endian words).
draw::SurfaceHandle Premultiplied(SDL_Surface& argb) {
    draw::SurfaceHandle out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb.w, argb.h));
    if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(out.get());
    std::uint8_t* dst = cairo_image_surface_get_data(out.get());
    const int dstStride = cairo_image_surface_get_stride(out.get());
    const auto* src = static_cast<const std::uint8_t*>(argb.pixels);
    for (int y = 0; y < argb.h; ++y) {
        const std::uint8_t* s = src + std::ptrdiff_t(y) * argb.pitch;
        std::uint8_t* d = dst + std::ptrdiff_t(y) * dstStride;
        for (int x = 0; x < argb.w; ++x) {
            std::uint32_t w;
            std::memcpy(&w, s + 4 * x, 4);
            const std::uint32_t a = w >> 24;
            auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            std::uint32_t p = (a << 24) | (scale((w >> 16) & 0xff) << 16) |
                              (scale((w >> 8) & 0xff) << 8) | scale(w & 0xff);
            std::memcpy(d + 4 * x, &p, 4);
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

// SDL2_image is loaded, not linked: linked, it and its formats' libraries (TIFF, WebP, JPEG and
// theirs, fourteen in all) were loaded by every start of every program, for a picture that only
// a download ever asks for.
using LoadTypedRw = SDL_Surface*(SDLCALL*)(SDL_RWops* src, int freesrc, const char* type);
struct ImageLibrary {
    LoadTypedRw loadTyped = nullptr;
    std::string error;  // why it could not be loaded, when loadTyped is null
};

ImageLibrary LoadImageLibrary() {
    ImageLibrary library;
    void* so = SDL_LoadObject(ML_SDL2_IMAGE_LIBRARY);
    if (so)
        library.loadTyped = reinterpret_cast<LoadTypedRw>(SDL_LoadFunction(so, "IMG_LoadTyped_RW"));
    if (!library.loadTyped)
        library.error = std::string(ML_SDL2_IMAGE_LIBRARY) + " cannot be loaded: " + SDL_GetError();
    return library;
}

// The library's one load: on a thread of its own once PrepareImageDecoding has started it,
// otherwise in the first DecodeImage.
std::shared_future<ImageLibrary> Library(std::launch how,
                                         ImageLibrary (*loader)() = LoadImageLibrary) {
    static std::mutex mutex;
    static std::shared_future<ImageLibrary> load;
    std::lock_guard<std::mutex> lock(mutex);
    if (!load.valid()) load = std::async(how, loader).share();
    return load;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

void PrepareImageDecoding() {
    Library(std::launch::async, [] {
        ImageLibrary library = LoadImageLibrary();
        SDL_TLSCleanup();  // SDL frees its per-thread data (the error text) only for its own
                           // threads
        return library;
    });
}

Result<std::shared_ptr<const CachedImage>> DecodeImage(std::string_view bytes) {
    if (bytes.size() > kMaxEncodedImageBytes)
        return Fail("the image has " + std::to_string(bytes.size()) + " bytes, more than " +
                    std::to_string(kMaxEncodedImageBytes));
    std::optional<Header> header = PngHeader(bytes);
    if (!header) header = JpegHeader(bytes);
    if (!header) return Fail("the answer is no PNG or JPEG image");
    const auto limit = std::uint32_t(kMaxDecodedImageSide);
    if (header->width == 0 || header->height == 0 || header->width > limit ||
        header->height > limit)
        return Fail("the image is " + std::to_string(header->width) + " x " +
                    std::to_string(header->height) + " pixels; at most " +
                    std::to_string(kMaxDecodedImageSide) + " each way are taken");

    const ImageLibrary& library = Library(std::launch::deferred).get();
    if (!library.loadTyped) return Fail("the image cannot be decoded: " + library.error);
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!in) return Fail(std::string("the image cannot be read: ") + SDL_GetError());
    SdlSurface decoded(library.loadTyped(in, 1, header->type));
    if (!decoded) return Fail(std::string("the image does not decode: ") + SDL_GetError());
    SdlSurface argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return Fail(std::string("the image cannot be converted: ") + SDL_GetError());
    if (SDL_MUSTLOCK(argb.get()) && SDL_LockSurface(argb.get()) != 0)
        return Fail(std::string("the image cannot be read: ") + SDL_GetError());
    draw::SurfaceHandle pixels = Premultiplied(*argb);
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    if (!pixels) return Fail("no picture of that size can be made");
    const int w = argb->w, h = argb->h;
    return std::make_shared<const CachedImage>(CachedImage{std::move(pixels), w, h});
}

}  // namespace engine
