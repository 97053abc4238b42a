// Fitting the user interface to the screen's shape.
#include "PlayHarness.h"

#include "engine/render/Canvas.h"
#include "engine/render/UiLayout.h"
#include "shell/FixResolutionCanvas.h"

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
