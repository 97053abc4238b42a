// Fitting the user interface to the screen's shape.
#include <map>
#include <string>

#include "PlayHarness.h"

#include "engine/render/Canvas.h"
#include "engine/render/UiLayout.h"
#include "shell/FixResolutionCanvas.h"
#include "shell/ReferenceSize.h"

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
        engine::Rect canvas = engine::ScreenRectOf(*Named(game, "Canvas"));
        for (const char* name : kFullScreenPanels) {
            engine::Object* panel = Named(game, name);
            ASSERT_NE(panel, nullptr) << name;
            engine::ScreenRectOf(*panel);  // fits the canvas to this screen
            engine::Vec2 size = panel->RectSize();
            EXPECT_NEAR(size.x, Vorlicket::kReferenceWidth, 1e-3f) << name << " at " << w;
            EXPECT_NEAR(size.y, Vorlicket::kReferenceHeight, 1e-3f) << name << " at " << w;
        }
        EXPECT_NEAR(Named(game, "LevelGrid")->RectSize().y, 790, 1e-3f) << w << " x " << h;
        EXPECT_GT(canvas.w, 0);
    }
}
