// What the engine keeps per engine and what the process keeps beside it (see Engine.h).
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "Recorder.h"
#include "engine/input/Camera.h"
#include "engine/render/ImageCache.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace enginetest;

namespace {
// The tag is set before the camera is added, as the tests expect the camera to count as live and
// main without stepping a frame.
Camera* AddMainCamera(Engine& e) {
    Object* o = e.CreateObject("MainCamera");
    o->tag = "MainCamera";
    return o->AddComponent<Camera>();
}

// Nothing is drawn, as only the size matters to the tests. A failed ASSERT_EQ returns from this
// helper alone and not from the calling test.
void WritePng(const std::string& path, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}
}  // namespace

TEST(ProcessState, EachEngineHasItsOwnLiveCameras) {
    Engine a;
    Engine b;
    Camera* first = AddMainCamera(a);
    Camera* second = AddMainCamera(b);
    EXPECT_EQ(Camera::Main(a), first);
    EXPECT_EQ(Camera::Main(b), second);
    EXPECT_EQ(a.liveCameras.size(), 1u);

    first->object().SetActive(false);
    EXPECT_EQ(Camera::Main(a), nullptr);
    EXPECT_EQ(Camera::Main(b), second);
    // Live again before the next camera is added, so first stays ahead of it.
    first->object().SetActive(true);
    Camera* later = AddMainCamera(a);
    EXPECT_EQ(Camera::Main(a), first) << "the first to become live is the main one";
    a.DestroyImmediate(&first->object());
    EXPECT_EQ(Camera::Main(a), later);
}

TEST(ProcessState, ClearingTheImageCacheRereadsFilesAndLeavesHeldImagesValid) {
    testsupport::TempDir dir;
    std::string path = dir / "picture.png";
    // This cache is shared by the whole process, so the test clears it at the end to leave no
    // entries behind.
    ImageCache& cache = ImageCache::Shared();
    EXPECT_EQ(cache.Get(path), nullptr) << "no file yet";
    WritePng(path, 4, 2);
    // The file exists by now, but the earlier miss still answers for its path until Clear.
    EXPECT_EQ(cache.Get(path), nullptr) << "a failure is remembered";

    cache.Clear();
    auto held = cache.Get(path);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->width, 4);
    WritePng(path, 8, 2);
    EXPECT_EQ(cache.Get(path)->width, 4) << "read once per path";

    cache.Clear();
    EXPECT_EQ(cache.Get(path)->width, 8);
    EXPECT_EQ(held->width, 4);
    EXPECT_EQ(cairo_image_surface_get_width(held->surface.get()), 4)
        << "the held picture is intact";
    cache.Clear();
}
