// Fitting the user interface to the screen's shape.
#include <map>
#include <string>

#include "PlayHarness.h"

#include "engine/log/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UiLayout.h"
#include "shell/BGScale.h"
#include "shell/FixResolutionCanvas.h"
#include "shell/ReferenceSize.h"

using Vorlicket::BGScale;
using Vorlicket::ChooseFactor;
using Vorlicket::FixResolutionCanvas;
using Vorlicket::ResolutionFactor;

TEST(ScreenFit, PicksTheNearestScreenShapeOfTheTable) {
    const std::vector<ResolutionFactor> table = {
        {"tall", 0.5f, 0}, {"phone", 0.5625f, 0}, {"tablet", 0.75f, 1}};
    struct Case {
        float w, h;
        int chosen;
    } cases[] = {
        {1080, 1920, 1},  // exactly 0.5625
        {1080, 2400, 0},  // 0.45: narrower than every entry
        {1536, 2048, 2},  // exactly 0.75
        {2000, 2000, 2},  // 1.0: wider than every entry
        {1170, 2000, 1},  // 0.585: 0.0225 from 0.5625, 0.165 from 0.75
        {1050, 1600, 2},  // 0.65625: 0.09375 from both; a tie takes the wider
        {1000, 1600, 1},  // 0.625: nearer 0.5625
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseFactor(table, c.w / c.h), c.chosen) << c.w << " x " << c.h;
}

namespace {
// A canvas with a scaler and the fitter on a bare engine of the given screen size.
FixResolutionCanvas* MakeFitter(engine::Engine& e, std::vector<ResolutionFactor> table,
                                float ownMatch = 0.3f) {
    engine::Object* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = ownMatch;
    engine::Engine::WakeBatch batch(e);
    auto* fit = canvas->AddComponent<FixResolutionCanvas>();
    fit->factors = std::move(table);
    return fit;
}
}  // namespace

TEST(ScreenFit, RefitsOnTheFrameAfterTheScreenChangesShape) {
    engine::Engine e;
    e.screenWidth = 1080;
    e.screenHeight = 1920;
    auto* fit = MakeFitter(e, {{"phone", 0.5625f, 0}, {"landscape", 1.7778f, 1}});
    auto* scaler = fit->ThisCanvasScaler();
    EXPECT_EQ(FixResolutionCanvas::Instance(), fit);
    EXPECT_EQ(fit->indexFactor, 0);
    EXPECT_EQ(fit->CurrentFactor().Name(), "phone");
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);

    e.screenWidth = 1920;  // turned to landscape
    e.screenHeight = 1080;
    e.Step(1.0f / 60);
    EXPECT_EQ(fit->CurrentFactor().Name(), "landscape");
    EXPECT_EQ(scaler->matchWidthOrHeight, 1);
    EXPECT_EQ(fit->currentScreenSize, (std::pair<float, float>{1920, 1080}));
}

TEST(ScreenFit, WithoutATableTheScalerIsLeftAndTheDefaultFactorReported) {
    engine::Engine e;
    e.screenWidth = 1080;
    e.screenHeight = 1920;
    auto* fit = MakeFitter(e, {}, 0.3f);
    const ResolutionFactor& f = fit->CurrentFactor();
    EXPECT_EQ(f.Name(), "Default Factor");
    EXPECT_FLOAT_EQ(f.ScreenRatio(), 0.5625f);
    EXPECT_FLOAT_EQ(f.Match(), 0.3f);
    EXPECT_EQ(fit->indexFactor, -1);
    e.screenWidth = 1920;
    e.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(fit->ThisCanvasScaler()->matchWidthOrHeight, 0.3f) << "untouched";
}

TEST(ScreenFit, TheWholeHudShowsInALandscapeWindowAndATallPhone) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
        playtest::PlayHarness game;
        game.game->Resize(w, h);
        game.Frames(2);
        const engine::Rect screen{0, 0, float(w), float(h)};
        for (const char* name :
             {"Leveltext", "sugg", "BtnSetting", "BtnLevelSelection", "BtnMoreGames"}) {
            engine::Object* o = game.engine().Find(name);
            ASSERT_NE(o, nullptr) << name;
            engine::Rect box = engine::ScreenRectOf(*o);
            EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= screen.w + 0.5f &&
                        box.y + box.h <= screen.h + 0.5f)
                << name << " lies outside the " << w << " x " << h << " screen";
        }
    }
}

TEST(ScreenFit, TheWorldViewWidensOnNarrowScreensOnly) {
    struct Case {
        int w, h;
        float halfHeight;
    } cases[] = {{540, 960, 5}, {1280, 720, 5}, {1080, 2400, 6}};
    for (const auto& c : cases) {
        playtest::PlayHarness game;
        game.game->Resize(c.w, c.h);
        game.Frames(1);
        auto* camera = engine::Camera::Main(game.engine());
        ASSERT_NE(camera, nullptr);
        EXPECT_NEAR(camera->orthographicSize, c.halfHeight, 1e-4) << c.w << " x " << c.h;
        EXPECT_GE(camera->ViewRect().w, 5.4f - 1e-4f) << "the widest pictures stay in view";
    }
}

namespace {
// The panels that cover the screen: the HUD, level selection, the settings and every dimmer.
const char* const kFullScreenPanels[] = {"MainUI",        "Levelselection", "Poppup",     "Setting",
                                         "PopupRateStar", "PopupPush",      "PopupUpdate"};

engine::Object* Named(playtest::PlayHarness& game, const char* name) {
    return engine::FindObjectByName(game.engine(), name);
}

// A control's distances from the screen's top and bottom edges, in pixels.
struct EdgeGaps {
    float top, bottom;
};
EdgeGaps GapsOf(playtest::PlayHarness& game, const char* name) {
    engine::Object* o = Named(game, name);
    if (!o) {
        ADD_FAILURE() << "no " << name;
        return {};
    }
    engine::Rect box = engine::ScreenRectOf(*o);
    return {box.y, float(game.engine().screenHeight) - (box.y + box.h)};
}
}  // namespace

TEST(ScreenFit, OnTallScreensTheHudsRowsKeepToTheScreensTopAndBottomEdges) {
    // At 9:16 the reference layout fills the screen; a taller screen keeps the same gaps to its
    // edges (in layout units, so scaled by its pixels per unit) instead of a band above the top
    // row and below NEXT.
    const char* topRow[] = {"Leveltext", "sugg", "BtnSetting", "BtnLevelSelection", "BtnMoreGames"};
    std::map<std::string, EdgeGaps> reference;  // layout units, at 9:16
    {
        playtest::PlayHarness game;   // one play scene at a time: its parts are single instances
        game.game->Resize(540, 960);  // one pixel per unit
        game.Frames(1);
        for (const char* name : topRow) reference[name] = GapsOf(game, name);
        reference["NextLv"] = GapsOf(game, "NextLv");
    }
    for (auto [w, h] : {std::pair{400, 900}, std::pair{1080, 2400}}) {
        playtest::PlayHarness game;
        game.game->Resize(w, h);
        game.Frames(1);
        const float f = float(w) / Vorlicket::kReferenceWidth;
        for (const char* name : topRow)
            EXPECT_NEAR(GapsOf(game, name).top, reference[name].top * f, 1)
                << name << " at " << w << " x " << h;
        EXPECT_NEAR(GapsOf(game, "NextLv").bottom, reference["NextLv"].bottom * f, 1)
            << "at " << w << " x " << h;
        EXPECT_LT(GapsOf(game, "sugg").top, 30 * f) << "the top row sits at the very top";

        for (const char* name : kFullScreenPanels) {
            engine::Rect box = engine::ScreenRectOf(*Named(game, name));
            EXPECT_TRUE(std::abs(box.x) < 0.5f && std::abs(box.y) < 0.5f &&
                        std::abs(box.w - float(w)) < 0.5f && std::abs(box.h - float(h)) < 0.5f)
                << name << " covers " << box.x << ", " << box.y << ", " << box.w << " x " << box.h
                << " of the " << w << " x " << h << " screen";
        }
        // The level grid reaches down as far as the panel lets it.
        EXPECT_NEAR(GapsOf(game, "LevelGrid").bottom, 25 * f, 1) << w << " x " << h;
    }
}

TEST(ScreenFit, OnNineBySixteenAndWiderScreensNothingMoves) {
    // The panels keep the reference layout's size, so everything in them lands where it did.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1280, 720},
                        std::pair{1536, 2048}}) {
        playtest::PlayHarness game;
        game.game->Resize(w, h);
        game.Frames(1);
        engine::Object* canvas = Named(game, "Canvas");
        engine::ScreenRectOf(*canvas);  // fits the canvas to this screen
        for (const char* name : kFullScreenPanels) {
            engine::Object* panel = Named(game, name);
            ASSERT_NE(panel, nullptr) << name;
            engine::Vec2 size = panel->RectSize();
            EXPECT_NEAR(size.y, Vorlicket::kReferenceHeight, 1e-3f) << name << " at " << w;
            // The settings sheet is opaque and its controls centred: it may cover wide screens'
            // sides too.
            const bool sheet = std::string(name) == "Setting";
            EXPECT_NEAR(size.x, sheet ? canvas->size.x : Vorlicket::kReferenceWidth, 1e-3f)
                << name << " at " << w;
        }
        EXPECT_NEAR(Named(game, "LevelGrid")->RectSize().y, 790, 1e-3f) << w << " x " << h;
    }
}

namespace {
// A picture of w x h world units (100 pixels to the unit) made at run time.
std::shared_ptr<const engine::CachedImage> Picture(int w, int h) {
    engine::draw::SurfaceHandle pixels(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * 100, h * 100));
    return std::make_shared<const engine::CachedImage>(
        engine::CachedImage{std::move(pixels), w * 100, h * 100});
}

struct Backdrop {
    engine::Engine e;
    engine::Object* picture = nullptr;
    BGScale* stretch = nullptr;

    // A 1080 x 1920 screen with a main camera of half-height 5 (unless told not to make one), and
    // a background with its sprite renderer and BGScale.
    explicit Backdrop(bool camera = true) {
        e.screenWidth = 1080;
        e.screenHeight = 1920;
        if (camera) {
            engine::Object* c = e.CreateObject("MainCamera");
            c->tag = "MainCamera";
            c->AddComponent<engine::Camera>()->orthographicSize = 5;
        }
        picture = e.CreateObject("Background");
        stretch = picture->AddComponent<BGScale>();
    }
    engine::SpriteRenderer* AddSprite(std::shared_ptr<const engine::CachedImage> image) {
        auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
        sprite->picture = std::move(image);
        stretch->spr = sprite;
        return sprite;
    }
};
}  // namespace

TEST(ScreenFit, TheBackgroundSpansTheViewsWidthAndHalfItsHeightFromItsSizeAsItStands) {
    struct Case {
        engine::Vec3 scale;  // before the stretch
        engine::Vec3 stretched;
    } cases[] = {
        {{1, 1, 3}, {0.5625f, 0.25f, 3}},    // 10 x 20 units: the view is 5.625 x 10
        {{2, 2, 1}, {0.28125f, 0.125f, 1}},  // drawn at 20 x 40 units when its scene starts
    };
    for (const auto& c : cases) {
        Backdrop b;
        b.picture->localScale = c.scale;
        b.AddSprite(Picture(10, 20));
        engine::log::LogCapture log;
        b.e.Step(1.0f / 60);
        EXPECT_NEAR(b.picture->localScale.x, c.stretched.x, 1e-5f);
        EXPECT_NEAR(b.picture->localScale.y, c.stretched.y, 1e-5f);
        EXPECT_EQ(b.picture->localScale.z, c.stretched.z) << "z is kept";
        EXPECT_EQ(log.Count(spdlog::level::warn), 0);

        b.e.screenWidth = 1920;  // it stretches once, as its scene starts
        b.e.Step(1.0f / 60);
        EXPECT_NEAR(b.picture->localScale.x, c.stretched.x, 1e-5f);
    }
}

TEST(ScreenFit, ABackgroundWithoutSpriteCameraOrSizeSaysSoOnceAndKeepsItsScale) {
    struct Case {
        const char* what;
        bool camera;
        bool sprite;
        bool image;  // the sprite renderer shows a picture
        int w, h;    // of the picture, world units
        int screenHeight;
        const char* logged;
    } cases[] = {
        {"no sprite", true, false, false, 10, 20, 1920, "has no sprite"},
        {"no camera", false, true, true, 10, 20, 1920, "finds no main camera"},
        {"a sprite showing nothing", true, true, false, 10, 20, 1920, "has no size"},
        {"a picture with no width", true, true, true, 0, 20, 1920, "has no size"},
        {"a picture with no height", true, true, true, 10, 0, 1920, "has no size"},
        {"a screen with no height", true, true, true, 10, 20, 0, "has no size"},
    };
    for (const auto& c : cases) {
        Backdrop b(c.camera);
        b.e.screenHeight = c.screenHeight;
        b.picture->localScale = {1.5f, 1.5f, 1};
        if (c.sprite) b.AddSprite(c.image ? Picture(c.w, c.h) : nullptr);
        engine::log::LogCapture log;
        b.e.Step(1.0f / 60);
        b.e.Step(1.0f / 60);
        EXPECT_EQ(b.picture->localScale, (engine::Vec3{1.5f, 1.5f, 1})) << c.what;
        EXPECT_EQ(log.Count(spdlog::level::warn), 1) << c.what;
        EXPECT_TRUE(log.Contains(spdlog::level::warn, c.logged)) << c.what;
        EXPECT_TRUE(log.Contains("'Background'")) << c.what << ": the line names the object";
    }
}
