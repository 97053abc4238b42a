#pragma once
// A small world for render and UI tests: an engine with input and a UiSystem installed, a camera
// showing 100 pixels per world unit at 540 x 960 (world (0, 0) at pixel (270, 480)), a surface,
// and helpers to step frames, press the pointer and read pixels.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/render/ImageCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiSystem.h"
#include "engine/render/Widgets.h"
#include "tests/support/TempDir.h"

namespace rendertest {

using namespace engine;

inline constexpr float kFrame = 1.0f / 60.0f;
inline const Color kWhite{1, 1, 1, 1};
inline const Color kBlack{0, 0, 0, 1};
inline const Color kRed{1, 0, 0, 1};
inline const Color kGreen{0, 1, 0, 1};
inline const Color kBlue{0, 0, 1, 1};

inline ::testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance = 0.03f) {
    auto off = [&](float a, float b) { return std::fabs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
               << ") is not near (" << expected.r << ", " << expected.g << ", " << expected.b
               << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}

inline float Luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// World point to pixel for the test camera (100 pixels per unit, origin at (270, 480)).
inline int Px(float worldX) {
    return int(std::lround(270 + 100 * worldX));
}
inline int Py(float worldY) {
    return int(std::lround(480 - 100 * worldY));
}

class RenderScene {
public:
    explicit RenderScene(int width = 540, int height = 960) : surface(width, height) {
        ImageCache::Shared().Clear();  // pictures are cached for the process: start each test fresh
        engine.screenWidth = width;
        engine.screenHeight = height;
        engine.services.input = &input;
        engine.services.ui = &ui;
        engine.AddSystem(&ui);
    }

    Input input;
    UiSystem ui;
    Engine engine;
    Renderer renderer;
    Surface surface;

    // A main camera at the origin showing 9.6 units of height: 100 pixels per unit at 960 high.
    Camera* AddCamera(Color background = kWhite) {
        Object* o = engine.CreateObject("MainCamera");
        o->tag = "MainCamera";
        auto* camera = o->AddComponent<Camera>();
        camera->orthographicSize = float(engine.screenHeight) / 200;
        camera->background = background;
        return camera;
    }

    // A canvas designed for 540 x 960, matching the width unless told otherwise.
    Object* AddCanvas(float match = 0, int sortingOrder = 0) {
        Object* o = engine.CreateObject("Canvas");
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        auto* scaler = o->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {540, 960};
        scaler->matchWidthOrHeight = match;
        return o;
    }

    // A child of parent with an Image of the given colour and rectangle.
    Object* AddImage(Object* parent, Color color, Vec2 size, Vec3 position = {},
                     Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
        Object* o = engine.CreateObject("Image", parent);
        o->size = size;
        o->localPosition = position;
        o->anchor = anchor;
        o->pivot = pivot;
        o->AddComponent<Image>()->color = color;
        return o;
    }

    void Frame() {
        input.BeginFrame();
        engine.Step(kFrame);
    }
    void Press(Vec2 p) {
        input.BeginFrame();
        input.PointerDown(p);
        engine.Step(kFrame);
    }
    void Move(Vec2 p) {
        input.BeginFrame();
        input.PointerMove(p);
        engine.Step(kFrame);
    }
    void Release(Vec2 p) {
        input.BeginFrame();
        input.PointerUp(p);
        engine.Step(kFrame);
    }
    void Click(Vec2 p) {
        Press(p);
        Release(p);
    }

    void Render() { renderer.Render(engine, surface); }
    Color At(int x, int y) const { return surface.Pixel(x, y); }
    // Pixels inside box (pixels, top-left origin) darker than half grey.
    int DarkPixelsIn(Rect box) const {
        int dark = 0;
        for (int y = int(box.y); y < int(box.y + box.h); ++y)
            for (int x = int(box.x); x < int(box.x + box.w); ++x)
                if (Luma(At(x, y)) < 0.5f) ++dark;
        return dark;
    }
};

// Writes a PNG of w x h pixels, its top half one colour and its bottom half another.
inline void WriteTwoTonePng(const std::string& path, int w, int h, Color top, Color bottom) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, top.r, top.g, top.b, top.a);
    cairo_rectangle(cr, 0, 0, w, h / 2);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, 0, h / 2, w, h - h / 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

using testsupport::TempDir;

}  // namespace rendertest
