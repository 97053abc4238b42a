/*
 * Checks that pointer events become down, held and up states that last one frame each, with
 * BeginFrame closing one frame's edges and opening the next. It also checks that an orthographic
 * camera converts screen pixels to world units and back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"

using namespace engine;

TEST(Input, PressHoldReleaseEdges) {
    Input in;
    in.BeginFrame();
    in.PointerDown({10, 20});
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointer());
    in.BeginFrame();
    in.PointerMove({12, 22});
    EXPECT_FALSE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointer());
    EXPECT_EQ(in.pointerPosition(), (Vec2{12, 22}));
    in.BeginFrame();
    in.PointerUp({12, 22});
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());
    in.BeginFrame();
    EXPECT_FALSE(in.GetPointerUp());
}

TEST(Input, TapInsideOneFrameIsStillSeenAsDownThenUp) {
    Input in;
    in.BeginFrame();
    in.PointerDown({5, 5});
    in.PointerUp({5, 5});
    EXPECT_TRUE(in.GetPointerDown());
    EXPECT_TRUE(in.GetPointer());
    EXPECT_FALSE(in.GetPointerUp());
    // The release was held back a frame, so code that polls once a frame sees both edges of a
    // quick tap.
    in.BeginFrame();
    EXPECT_TRUE(in.GetPointerUp());
    EXPECT_FALSE(in.GetPointer());
}

TEST(Camera, ScreenAndWorldRoundTrip) {
    Engine e;
    e.screenWidth = 540;
    e.screenHeight = 960;
    Object* o = e.CreateObject("cam");
    o->tag = "MainCamera";
    o->localPosition = {1, 2, -10};
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 5;  // 96 pixels a unit
    EXPECT_EQ(Camera::Main(e), cam);
    Vec3 centre = cam->ScreenToWorld({270, 480});
    EXPECT_FLOAT_EQ(centre.x, 1);
    EXPECT_FLOAT_EQ(centre.y, 2);
    Vec3 topLeft = cam->ScreenToWorld({0, 0});
    // The screen's left edge is 270 pixels from its centre. Screen y grows downward and world y
    // upward, so the top edge is 5 units above the camera's y of 2, at 7.
    EXPECT_FLOAT_EQ(topLeft.x, 1 - 270.0f / 96);
    EXPECT_FLOAT_EQ(topLeft.y, 7);
    Vec2 back = cam->WorldToScreen({3, 0});
    EXPECT_FLOAT_EQ(back.x, 270 + 2 * 96);
    EXPECT_FLOAT_EQ(back.y, 480 + 2 * 96);
}
