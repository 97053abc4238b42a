// Frame cost at a phone's resolution (1080 x 2400): the play scene at rest, and while the player
// draws a stroke of 2,000 vertices. Each frame (update and draw) is timed on its own; the figures
// are the median, 99th percentile and worst frame in milliseconds, as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/ContentDir.h"
#include "engine/app/Game.h"
#include "engine/app/Platform.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "game/DrawLineCtr.h"
#include "shell/PlayScene.h"

namespace {

// Width and height of the phone screen that both benchmarks render at.
constexpr int kPhoneWidth = 1080;
constexpr int kPhoneHeight = 2400;

// Builds a game on test platform services, sizes it before Boot so the scene is built at the
// requested resolution, then runs three updated and drawn frames. That warm-up matters because
// Render draws what changed since its last call: the first full picture is drawn here and stays
// out of the timings.
std::unique_ptr<engine::Game> StartPlay(int width, int height) {
    auto content = std::make_shared<Vorlicket::PlaySceneContent>(
        Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
    // The builder captures the shared_ptr by value, so the content lives as long as the scene list
    // that may call it.
    auto game = std::make_unique<engine::Game>(
        engine::Platform::CreateForTests(),
        std::vector<engine::SceneBuilder>{
            [content](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *content); }});
    game->Resize(width, height);
    game->Boot(0);
    for (int i = 0; i < 3; ++i) {
        game->Frame(engine::Game::kHeadlessFrame);
        game->Render();
    }
    return game;
}

// A zigzag over the picture, one vertex per frame (steps longer than the stroke's minimum).
std::vector<engine::Vec2> Zigzag(int vertices) {
    std::vector<engine::Vec2> out;
    // Odd rows run backwards, so the path turns without a jump: vertex 66 (row 0, col 66) lies at
    // x = 1.96, and vertex 67 (row 1, col 0) at the same x, 0.1 higher. 2,000 vertices fill rows 0
    // to 29, up to y = 1.4.
    const int perRow = 67;
    for (int i = 0; i < vertices; ++i) {
        int row = i / perRow, col = i % perRow;
        float x = -2.0f + 0.06f * float(row % 2 == 0 ? col : perRow - 1 - col);
        out.push_back({x, -1.5f + 0.1f * float(row)});
    }
    return out;
}

// Collects the duration of single steps on its own steady clock, apart from the benchmark
// library's timer, so percentiles can be taken over frames instead of iterations.
class FrameTimes {
public:
    template <class Step>
    void Time(Step&& step) {
        auto start = std::chrono::steady_clock::now();
        step();
        times_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    void Report(benchmark::State& state) {
        std::sort(times_.begin(), times_.end());
        if (times_.empty()) return;
        // Picks a sample by rank, rounding down and without interpolating: with 1,000 samples, q =
        // 0.99 gives index 989, which leaves ten samples above it. It relies on the sort above, as
        // does back() for the worst frame.
        auto at = [&](double q) { return times_[std::size_t(q * double(times_.size() - 1))]; };
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
        state.counters["worst_ms"] = times_.back();
    }

private:
    std::vector<double> times_;
};

void Step(engine::Game& game) {
    game.Frame(engine::Game::kHeadlessFrame);
    game.Render();
}

void BM_PhoneFrameAtRest(benchmark::State& state) {
    auto game = StartPlay(kPhoneWidth, kPhoneHeight);
    FrameTimes times;
    for (auto _ : state)
        times.Time([&] {
            game->input().BeginFrame();
            Step(*game);
        });
    times.Report(state);
}
BENCHMARK(BM_PhoneFrameAtRest)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_PhoneFrameDrawingStroke(benchmark::State& state) {
    const auto path = Zigzag(int(state.range(0)));
    // Declared outside the loop, so the figures cover the frames of all three strokes together.
    FrameTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = StartPlay(kPhoneWidth, kPhoneHeight);
        engine::Camera* camera = engine::Camera::Main(game->engine());
        engine::Input& in = game->input();
        state.ResumeTiming();
        for (std::size_t i = 0; i < path.size(); ++i)
            times.Time([&] {
                in.BeginFrame();
                engine::Vec2 screen = camera->WorldToScreen(path[i]);
                // The first vertex presses and the later ones move. The pointer is not released,
                // so ending the stroke is not among the timed frames.
                if (i == 0)
                    in.PointerDown(screen);
                else
                    in.PointerMove(screen);
                Step(*game);
            });
        state.PauseTiming();
        // Read before the game is torn down; the counter shows how many vertices the stroke really
        // took, or 0 without a controller.
        auto* drawer = Vorlicket::GameCtr::DrawLineController::DrawLineCtr::Instance();
        state.counters["vertices"] = drawer ? double(drawer->LineCount) : 0.0;
        game.reset();
        state.ResumeTiming();
    }
    times.Report(state);
}
BENCHMARK(BM_PhoneFrameDrawingStroke)->Arg(2000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
