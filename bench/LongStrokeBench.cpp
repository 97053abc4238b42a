// The game's frame (update and render) at a phone's resolution while a long stroke is drawn one
// vertex per frame, then lifted off and followed by the next press. Each run reports the frame
// times of the drawing (median, p99, worst) and the lift-off and next-press frames, in ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "app/ContentDir.h"
#include "engine/app/Game.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/Platform.h"
#include "engine/input/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/DrawLineCtr.h"
#include "shell/PlayScene.h"

namespace {

using engine::Vec2;
using Vorlicket::GameCtr::DrawLineController::DrawLineCtr;
using Vorlicket::GameCtr::DrawLineController::kMinStep;

constexpr int kPhoneWidth = 1080;
constexpr int kPhoneHeight = 2400;

std::unique_ptr<engine::Game> StartPlay() {
    static const auto content = std::make_shared<Vorlicket::PlaySceneContent>(
        Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
    auto game =
        std::make_unique<engine::Game>(engine::Platform::CreateForTests(),
                                       std::vector<engine::SceneBuilder>{[](engine::Engine& e) {
                                           Vorlicket::BuildPlayScene(e, *content);
                                       }});
    game->Resize(kPhoneWidth, kPhoneHeight);
    game->Boot(0);
    for (int i = 0; i < 3; ++i) {
        game->input().BeginFrame();
        game->Frame(engine::Game::kHeadlessFrame);
        game->Render();
    }
    return game;
}

// A point on the start layers near the middle of the picture, so the stroke is judged on
// lift-off; the centre of the view when there is none.
Vec2 StartPoint(engine::Game& game) {
    const DrawLineCtr* drawer = DrawLineCtr::Instance();
    for (float r = 0; drawer && r < 3; r += 0.1f)
        for (float a = 0; a < 6.28f; a += 0.3f) {
            Vec2 p{r * std::cos(a), r * std::sin(a)};
            if (game.engine().physics().OverlapPoint(p, drawer->layermark)) return p;
        }
    return {0, 0};
}

// A scribble over the picture (a Lissajous figure around `start`), one vertex a little more
// than the controller's minimum step from the last, so every frame adds one.
std::vector<Vec2> Scribble(Vec2 start, int vertices) {
    std::vector<Vec2> out{start};
    double t = 0;
    while (int(out.size()) < vertices) {
        t += 0.0005;
        Vec2 p{start.x + 2.0f * float(std::sin(3 * t)), start.y + 3.0f * float(std::sin(2 * t))};
        if (engine::Distance(p, out.back()) >= 1.2f * kMinStep) out.push_back(p);
    }
    return out;
}

// CPU time of this thread in ms: a frame's own cost, whatever else the machine runs.
double ThreadCpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One frame with the pointer doing `action` at `world`, drawn; its CPU time in ms.
double TimedFrame(engine::Game& game, engine::PointerAction action, Vec2 world) {
    double begin = ThreadCpuMillis();
    engine::PointerFrame(game, action, world);
    game.Render();
    return ThreadCpuMillis() - begin;
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void BM_LongStrokeFrames(benchmark::State& state) {
    const int vertices = int(state.range(0));
    auto game = StartPlay();
    Vec2 start = StartPoint(*game);
    std::vector<Vec2> path = Scribble(start, vertices);
    std::vector<double> drawing;
    drawing.reserve(path.size());
    double liftOff = 0, nextPress = 0, drawn = 0;
    for (auto _ : state) {
        drawing.clear();
        // The press doubles the first point; each further point adds one vertex.
        drawing.push_back(TimedFrame(*game, engine::PointerAction::Press, path[0]));
        for (size_t i = 1; i + 1 < path.size(); ++i)
            drawing.push_back(TimedFrame(*game, engine::PointerAction::Move, path[i]));
        drawn = double(DrawLineCtr::Instance()->fingerPosition.size());
        liftOff = TimedFrame(*game, engine::PointerAction::Release, path.back());
        nextPress = TimedFrame(*game, engine::PointerAction::Press, path[path.size() / 2]);
        TimedFrame(*game, engine::PointerAction::Release, path[path.size() / 2]);
    }
    state.counters["vertices"] = drawn;
    state.counters["median_ms"] = Quantile(drawing, 0.5);
    state.counters["p99_ms"] = Quantile(drawing, 0.99);
    auto worst = std::max_element(drawing.begin(), drawing.end());
    state.counters["worst_ms"] = *worst;
    // Where the worst frame fell (its vertex count) and how many frames passed 8 ms tell a
    // stall of the stroke's storage, which comes back at the same length, from the machine's.
    state.counters["worst_at"] = double(worst - drawing.begin());
    state.counters["over_8ms"] =
        double(std::count_if(drawing.begin(), drawing.end(), [](double ms) { return ms > 8; }));
    state.counters["liftoff_ms"] = liftOff;
    state.counters["press_ms"] = nextPress;
}
// One whole stroke per run; several runs give the spread.
BENCHMARK(BM_LongStrokeFrames)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond);

// The lift-off and the next press alone, many times over: the stroke is drawn without being
// drawn on screen (update only), then released and pressed again with both frames rendered.
// Built to profile what those two frames cost.
void BM_LongStrokeLiftOffAndPress(benchmark::State& state) {
    const int vertices = int(state.range(0));
    auto game = StartPlay();
    Vec2 start = StartPoint(*game);
    std::vector<Vec2> path = Scribble(start, vertices);
    std::vector<double> liftOff, press;
    for (auto _ : state) {
        state.PauseTiming();
        engine::PointerFrame(*game, engine::PointerAction::Press, path[0]);
        for (size_t i = 1; i + 1 < path.size(); ++i)
            engine::PointerFrame(*game, engine::PointerAction::Move, path[i]);
        state.ResumeTiming();
        liftOff.push_back(TimedFrame(*game, engine::PointerAction::Release, path.back()));
        press.push_back(TimedFrame(*game, engine::PointerAction::Press, path[0]));
        state.PauseTiming();
        engine::PointerFrame(*game, engine::PointerAction::Release, path[0]);
        state.ResumeTiming();
    }
    state.counters["liftoff_median_ms"] = Quantile(liftOff, 0.5);
    state.counters["liftoff_worst_ms"] = *std::max_element(liftOff.begin(), liftOff.end());
    state.counters["press_median_ms"] = Quantile(press, 0.5);
    state.counters["press_worst_ms"] = *std::max_element(press.begin(), press.end());
}
BENCHMARK(BM_LongStrokeLiftOffAndPress)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
