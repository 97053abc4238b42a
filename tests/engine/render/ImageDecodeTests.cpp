// Pictures from encoded bytes: PNG and JPEG decode into the renderer's premultiplied pixels, and
// anything over the byte or pixel limits, or not an image, is refused before it is decoded.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RenderScene.h"
#include "engine/render/ImageDecode.h"
#include "tests/support/PngBytes.h"

using engine::DecodeImage;
using testsupport::PngBytes;

namespace {

// Reads one pixel as a 32-bit number with alpha in the top byte, the layout of cairo's ARGB32.
// Flushing first makes pending drawing visible in the memory. The coordinates are not checked, so
// they must lie inside the image.
std::uint32_t PixelAt(const engine::CachedImage& image, int x, int y) {
    cairo_surface_flush(image.surface.get());
    const std::uint8_t* row =
        cairo_image_surface_get_data(image.surface.get()) +
        std::ptrdiff_t(y) * cairo_image_surface_get_stride(image.surface.get());
    std::uint32_t p;
    // Copying the 4 bytes avoids reading them through a pointer of another type.
    std::memcpy(&p, row + 4 * x, 4);
    return p;
}

// Compares byte by byte, as signed numbers, so that a difference in one channel cannot borrow from
// the next: 0x80 and 0x7f are 1 apart in either direction.
bool ChannelsNear(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

// A width x height JPEG of one colour, written by SDL2_image.
std::string JpegBytes(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 40, 40));
    std::string out(64 * 1024, '\0');
    // The stream writes into the string's own memory and cannot grow it, so the 64 KiB must be
    // enough for the encoded picture.
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    // The 0 keeps the stream open after saving, because its position is then read as the number of
    // bytes written.
    IMG_SaveJPG_RW(s, rw, 0, 90);
    out.resize(std::size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A JPEG that is only its start and a frame header claiming width x height.
std::string JpegHeaderOnly(int width, int height) {
    std::string b = "\xFF\xD8\xFF\xC0";
    // The length is given because the literal begins with a zero byte, which would otherwise end
    // the string at once.
    b += std::string("\x00\x11\x08", 3);
    // Height comes before width, each with its high byte first: 2000 is written as 0x07, 0xd0.
    b += char(height >> 8);
    b += char(height & 0xff);
    b += char(width >> 8);
    b += char(width & 0xff);
    b += std::string(12, '\0');
    return b;
}

}  // namespace

TEST(ImageDecode, APngBecomesPremultipliedPixelsOfItsSize) {
    auto picture = DecodeImage(PngBytes(3, 2, 0x80ff0000));  // half-transparent red
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ((*picture)->width, 3);
    EXPECT_EQ((*picture)->height, 2);
    // Red 255 at alpha 128 is stored as 255 * 128 / 255 = 128, hence 0x80 in both bytes. The
    // tolerance of 1 allows for rounding.
    EXPECT_TRUE(ChannelsNear(PixelAt(**picture, 2, 1), 0x80800000, 1))
        << std::hex << PixelAt(**picture, 2, 1);
}

TEST(ImageDecode, AJpegDecodes) {
    auto picture = DecodeImage(JpegBytes(16, 8));
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ((*picture)->width, 16);
    EXPECT_EQ((*picture)->height, 8);
    // 200, 40, 40 is c8, 28, 28 in hex, with full alpha as JPEG has none. The wider tolerance is
    // for lossy compression.
    EXPECT_TRUE(ChannelsNear(PixelAt(**picture, 8, 4), 0xffc82828, 12));
}

TEST(ImageDecode, RefusesWhatIsOverTheLimitsOrNoImage) {
    std::string padded = PngBytes(4, 4);
    // One byte over the limit, behind a complete small PNG, so that size is the reason to refuse
    // it.
    padded.resize(engine::kMaxEncodedImageBytes + 1, '\0');
    std::string truncated = PngBytes(64, 64, 0xff123456);
    // A PNG's signature and header chunk take 33 bytes, so the cut leaves a readable size of 64 x
    // 64 but no complete pixel data.
    truncated.resize(40);
    struct Case {
        const char* what;
        std::string bytes;
        bool taken;
    };
    // 513 x 1 has far fewer pixels than the accepted 512 x 512, so the limit holds for each side
    // and not just for the area.
    const Case cases[] = {
        {"512 x 512", PngBytes(512, 512), true},
        {"513 wide", PngBytes(513, 1), false},
        {"513 high", PngBytes(1, 513), false},
        {"a JPEG header claiming 2000 x 10", JpegHeaderOnly(2000, 10), false},
        {"more bytes than the limit", padded, false},
        {"a cut-off PNG", truncated, false},
        {"a page", "Page not found", false},
        {"HTML", "<html><body>Not here</body></html>", false},
        {"a GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = DecodeImage(c.bytes);
        EXPECT_EQ(bool(picture), c.taken) << picture.error();
        if (!c.taken) {
            EXPECT_FALSE(picture.error().empty());
        }
    }
}

TEST(ImageDecode, AnImageShowsItsPictureInPlaceOfItsSpriteUntilItIsTakenAway) {
    rendertest::TempDir dir;
    std::string path = dir / "blue.png";
    rendertest::WriteTwoTonePng(path, 8, 8, rendertest::kBlue, rendertest::kBlue);
    rendertest::RenderScene s;
    engine::Object* canvas = s.AddCanvas();
    auto* image = s.AddImage(canvas, rendertest::kWhite, {200, 100})->GetComponent<engine::Image>();
    image->sprite = path;
    auto red = DecodeImage(PngBytes(8, 8, 0xffff0000));
    ASSERT_TRUE(red);
    image->picture = *red;
    s.Frame();
    s.Render();
    EXPECT_TRUE(rendertest::ColorNear(s.At(270, 480), rendertest::kRed));
    // The sprite's path was never cleared, so the blue file shows again, and Render picks this up
    // without another Frame.
    image->picture.reset();
    s.Render();
    EXPECT_TRUE(rendertest::ColorNear(s.At(270, 480), rendertest::kBlue));
}
