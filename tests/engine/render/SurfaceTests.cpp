/*
 * Tests what comes out of a Surface: PNG files, single pixels and its size. The scenes are
 * rendered first, since WritePng and At both work on what was last drawn. Failure to write comes
 * back as a Result with a message, while a read outside the surface only logs a warning.
 */
#include <cstdint>
#include <cstring>
#include <utility>

#include "RenderScene.h"
#include "engine/log/Log.h"
#include "engine/render/ShapeRenderer.h"

using namespace rendertest;

TEST(Surface, APngWrittenAndReadBackHasTheSameSizeAndPixels) {
    TempDir dir;
    RenderScene s(300, 200);
    s.AddCamera(Color::Rgb(0x102030));
    auto* shape = s.engine.CreateObject("Box")->AddComponent<ShapeRenderer>();
    shape->path.AddRect({0, 0, 0.5f, 0.5f});  // pixels (150, 50) to (200, 100)
    shape->fill = Color::Rgb(0xff8000);
    s.Render();
    std::string path = dir / "frame.png";
    ASSERT_TRUE(s.surface.WritePng(path));

    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 300);
    EXPECT_EQ(cairo_image_surface_get_height(read), 200);
    const unsigned char* data = cairo_image_surface_get_data(read);
    int stride = cairo_image_surface_get_stride(read);
    // One sample lies in the box and two on the background. The raw 32-bit pixels must match
    // exactly, and each buffer is indexed with its own stride because rows may be padded
    // differently.
    for (auto [x, y] : {std::pair{175, 75}, std::pair{10, 10}, std::pair{250, 150}}) {
        std::uint32_t written, back;
        std::memcpy(&written, s.surface.data() + y * s.surface.stride() + 4 * x, 4);
        std::memcpy(&back, data + y * stride + 4 * x, 4);
        EXPECT_EQ(back, written) << "pixel " << x << ", " << y;
    }
    EXPECT_TRUE(ColorNear(s.At(175, 75), Color::Rgb(0xff8000)));
    EXPECT_TRUE(ColorNear(s.At(10, 10), Color::Rgb(0x102030)));
    cairo_surface_destroy(read);
}

TEST(Surface, AnUnwritablePathIsAFailureNamingTheFile) {
    TempDir dir;
    Surface surface(10, 10);
    Result<void> written = surface.WritePng(dir / "no-such-folder/frame.png");
    EXPECT_FALSE(written);
    EXPECT_NE(written.error().find("no-such-folder/frame.png"), std::string::npos)
        << written.error();
}

TEST(Surface, PixelsReadBackUnpremultipliedAndResizeFollowsTheEngine) {
    RenderScene s(40, 30);
    s.AddCamera({1, 0.5f, 0, 0.5f});  // a see-through background stays see-through
    s.Render();
    // Premultiplied, this colour is (0.5, 0.25, 0, 0.5), so the alpha has to be divided out again
    // to get these values.
    EXPECT_TRUE(ColorNear(s.At(5, 5), {1, 0.5f, 0, 0.5f}, 0.02f));
    log::LogCapture capture;
    // Columns run from 0 to 39, so x = 40 is just outside and reads as transparent black.
    EXPECT_EQ(s.At(40, 0), (Color{0, 0, 0, 0}));
    EXPECT_EQ(capture.Count(spdlog::level::warn), 1);

    // Only the engine's width changes; the next Render is what resizes the surface to match.
    s.engine.screenWidth = 64;
    s.Render();
    EXPECT_EQ(s.surface.width(), 64);
    EXPECT_EQ(s.surface.height(), 30);
    EXPECT_GE(s.surface.stride(), 64 * 4);
}
