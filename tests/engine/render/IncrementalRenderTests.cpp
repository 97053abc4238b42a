// Drawing only what changed gives the same picture as drawing everything. Real sessions of the
// game (the shipped content: the loading scene, the main screen, a level with strokes, a solve
// and its celebration, the next level, the level grid opened and scrolled, the settings popup
// and its sound switch) are drawn frame by frame as the game draws them, and after every frame
// the surface is compared byte for byte with a whole redraw of the same state into a second
// surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "app/ContentDir.h"
#include "app/GameScenes.h"
#include "engine/app/Game.h"
#include "engine/input/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiLayout.h"
#include "game/GameMgr.h"
#include "shell/MainUI.h"
#include "shell/PlayScene.h"
#include "tools/leveltool/Solutions.h"
#include "tools/leveltool/Strokes.h"

namespace {

using engine::FrameChange;
using engine::Game;
using engine::Vec2;

// The game with a second renderer beside it that draws every frame whole.
class ComparedSession {
public:
    explicit ComparedSession(int width = 540, int height = 960) : full_(width, height) {
        content_ = std::make_shared<Vorlicket::PlaySceneContent>(
            Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
        game =
            std::make_unique<Game>(engine::Platform::CreateForTests(), app::GameScenes(content_));
        game->Resize(width, height);
        game->Boot(0);
    }

    std::unique_ptr<Game> game;
    int frames = 0;
    int unchangedFrames = 0;
    int partialFrames = 0;

    engine::Engine& engine() { return game->engine(); }
    const Vorlicket::PlaySceneContent& content() const { return *content_; }

    // One frame with whatever input `feed` gives, drawn and compared.
    template <class Feed>
    void Frame(Feed&& feed) {
        game->input().BeginFrame();
        feed(game->input());
        game->Frame(Game::kHeadlessFrame);
        FrameChange change = game->Render();
        ++frames;
        if (!change.changed) ++unchangedFrames;
        if (change.changed && !change.whole) ++partialFrames;
        fullRenderer_.Render(engine(), full_, engine::Renderer::Redraw::Everything);
        ASSERT_TRUE(SamePixels()) << "frame " << frames << ": " << difference_;
    }
    void Frames(int n) {
        for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i)
            Frame([](engine::Input&) {});
    }
    template <class Ready>
    void FramesUntil(int limit, Ready ready) {
        for (int i = 0; i < limit && !ready() && !::testing::Test::HasFatalFailure(); ++i)
            Frames(1);
        ASSERT_TRUE(ready()) << "not reached in " << limit << " frames";
    }

    // A press and a release on the named control's middle, a frame each.
    void Click(const std::string& name) {
        engine::Object* o = engine().Find(name);
        ASSERT_NE(o, nullptr) << name;
        engine::Rect r = engine::ScreenRectOf(*o);
        Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        Frame([&](engine::Input& in) { in.PointerDown(p); });
        Frame([&](engine::Input& in) { in.PointerUp(p); });
    }
    // Press, one frame per further point, release: screen pixels.
    void Drag(const std::vector<Vec2>& screen) {
        Frame([&](engine::Input& in) { in.PointerDown(screen.front()); });
        for (std::size_t i = 1; i < screen.size() && !::testing::Test::HasFatalFailure(); ++i)
            Frame([&](engine::Input& in) { in.PointerMove(screen[i]); });
        Frame([&](engine::Input& in) { in.PointerUp(screen.back()); });
    }
    // The same through the main camera: world units.
    void Stroke(const std::vector<Vec2>& world) {
        engine::Camera* camera = engine::Camera::Main(engine());
        ASSERT_NE(camera, nullptr);
        std::vector<Vec2> screen;
        for (Vec2 p : world) screen.push_back(camera->WorldToScreen(p));
        Drag(screen);
    }

private:
    bool SamePixels() {
        const engine::Surface& drawn = game->surface();
        if (drawn.width() != full_.width() || drawn.height() != full_.height()) {
            difference_ = "the surfaces differ in size";
            return false;
        }
        int differing = 0, firstX = -1, firstY = -1;
        const std::size_t rowBytes = std::size_t(drawn.width()) * 4;
        for (int y = 0; y < drawn.height(); ++y) {
            const std::uint8_t* a = drawn.data() + std::ptrdiff_t(y) * drawn.stride();
            const std::uint8_t* b = full_.data() + std::ptrdiff_t(y) * full_.stride();
            if (std::memcmp(a, b, rowBytes) == 0) continue;
            for (int x = 0; x < drawn.width(); ++x)
                if (std::memcmp(a + 4 * x, b + 4 * x, 4) != 0) {
                    if (differing++ == 0) firstX = x, firstY = y;
                }
        }
        if (differing == 0) return true;
        std::ostringstream out;
        out << differing << " pixels differ from a whole redraw, the first at (" << firstX << ", "
            << firstY << ")";
        difference_ = out.str();
        return false;
    }

    std::shared_ptr<Vorlicket::PlaySceneContent> content_;
    engine::Renderer fullRenderer_;
    engine::Surface full_;
    std::string difference_;
};

std::vector<Vec2> SolvingStroke(const Vorlicket::PlaySceneContent& content, int level) {
    auto solution = leveltool::SolutionForLevel(content.catalogue, *content.templates, level);
    EXPECT_TRUE(solution) << (solution ? "" : solution.error());
    if (!solution) return {};
    return leveltool::HandDrawn(solution->stroke, leveltool::kHandSpeed, leveltool::kHandWobble,
                                std::uint32_t(level));
}

// Start-up to the first level, through the loading scene and the main screen.
void ToFirstLevel(ComparedSession& s) {
    engine::Engine& e = s.engine();
    s.FramesUntil(600, [&] { return e.activeScene() == 1 && e.Find("BtnPlay"); });
    if (::testing::Test::HasFatalFailure()) return;
    s.Frames(20);
    s.Click("BtnPlay");
    s.FramesUntil(10, [&] { return e.activeScene() == 2 && Vorlicket::MainUI::Ins; });
    s.Frames(30);
}

TEST(IncrementalRender, APlaySessionLooksTheSameAsWholeRedrawsAfterEveryFrame) {
    ComparedSession s;
    ASSERT_NO_FATAL_FAILURE(ToFirstLevel(s));
    // A scribble that is thrown away, then the solving stroke, its celebration and the next
    // level.
    ASSERT_NO_FATAL_FAILURE(s.Stroke(leveltool::Scribble({-2, -2, 4, 4}, 12)));
    ASSERT_NO_FATAL_FAILURE(s.Frames(10));
    ASSERT_NO_FATAL_FAILURE(s.Stroke(SolvingStroke(s.content(), 1)));
    Vorlicket::MainUI* hud = Vorlicket::MainUI::Ins.Get();
    ASSERT_NE(hud, nullptr);
    ASSERT_NO_FATAL_FAILURE(s.FramesUntil(200, [&] { return hud->NextLv->activeSelf(); }));
    ASSERT_NO_FATAL_FAILURE(s.Frames(20));
    ASSERT_NO_FATAL_FAILURE(s.Click(hud->NextLv->name));
    ASSERT_NO_FATAL_FAILURE(s.Frames(40));
    EXPECT_EQ(Vorlicket::GameMgr::Instance()->_level, 2);

    // The level grid, opened, scrolled by a drag (and its glide) and closed.
    ASSERT_NO_FATAL_FAILURE(s.Click("BtnLevelSelection"));
    ASSERT_NO_FATAL_FAILURE(s.Frames(20));
    std::vector<Vec2> drag;
    for (int i = 0; i <= 12; ++i) drag.push_back({270, 700 - 30.0f * float(i)});
    ASSERT_NO_FATAL_FAILURE(s.Drag(drag));
    ASSERT_NO_FATAL_FAILURE(s.Frames(90));
    ASSERT_NO_FATAL_FAILURE(s.Click("BtnBackLevelSelection"));
    ASSERT_NO_FATAL_FAILURE(s.Frames(20));

    // The settings popup, its sound switch flipped twice, and closed.
    ASSERT_NO_FATAL_FAILURE(s.Click("BtnSetting"));
    ASSERT_NO_FATAL_FAILURE(s.Frames(30));
    ASSERT_NO_FATAL_FAILURE(s.Click("BtnSound"));
    ASSERT_NO_FATAL_FAILURE(s.Frames(5));
    ASSERT_NO_FATAL_FAILURE(s.Click("BtnSound"));
    ASSERT_NO_FATAL_FAILURE(s.Frames(5));
    ASSERT_NO_FATAL_FAILURE(s.Click("BtnBack"));
    ASSERT_NO_FATAL_FAILURE(s.Frames(30));

    // The session drew partial frames and left still ones alone: the comparison saw the
    // incremental path, not only whole redraws.
    EXPECT_GT(s.partialFrames, 50);
    EXPECT_GT(s.unchangedFrames, 50);
}

TEST(IncrementalRender, AStillLevelDrawsNothingAndAStrokeOnlyAroundItsNewSegments) {
    ComparedSession s(1080, 2400);
    ASSERT_NO_FATAL_FAILURE(ToFirstLevel(s));
    ASSERT_NO_FATAL_FAILURE(s.Frames(60));
    // Nothing moves on a level nobody touches.
    FrameChange still;
    for (int i = 0; i < 5; ++i) {
        s.game->input().BeginFrame();
        s.game->Frame(Game::kHeadlessFrame);
        still = s.game->Render();
        EXPECT_FALSE(still.changed) << "frame " << i;
    }
    // A long stroke, one vertex a frame: each frame redraws a small box around the new segment
    // (the pen and the stroke's end), not the stroke's whole extent.
    engine::Camera* camera = engine::Camera::Main(s.engine());
    ASSERT_NE(camera, nullptr);
    auto pixel = [&](Vec2 world) { return camera->WorldToScreen(world); };
    s.game->input().BeginFrame();
    s.game->input().PointerDown(pixel({-2, -1}));
    s.game->Frame(Game::kHeadlessFrame);
    s.game->Render();
    long largest = 0;
    for (int i = 1; i <= 400; ++i) {
        int row = i / 67, col = i % 67;
        float x = -2 + 0.06f * float(row % 2 == 0 ? col : 66 - col), y = -1 + 0.1f * float(row);
        s.game->input().BeginFrame();
        s.game->input().PointerMove(pixel({x, y}));
        s.game->Frame(Game::kHeadlessFrame);
        FrameChange change = s.game->Render();
        ASSERT_TRUE(change.changed);
        ASSERT_FALSE(change.whole) << "frame " << i;
        long area = 0;
        for (const engine::PixelBox& b : change.boxes) area += long(b.w) * long(b.h);
        largest = std::max(largest, area);
    }
    EXPECT_LT(largest, 1080L * 2400L / 20) << "a frame redrew " << largest << " pixels";
    // Still the same picture as a whole redraw.
    ASSERT_NO_FATAL_FAILURE(s.Frames(1));
}

}  // namespace
