// Cost of a level switch as the player meets it: the next-level button's handler and the first
// drawn frame of the new level, for every level number in turn (2 to 1400, after the game opens
// on level 1), at the reference size and at a phone's 1080 x 2400. Between two switches the game
// has a while to read the next level ahead (a solve and the button's delay take well over a
// second), and shows a couple of frames. Reports the median and the worst switch of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/ContentDir.h"
#include "engine/app/Game.h"
#include "engine/app/Platform.h"
#include "engine/log/Log.h"
#include "game/GameMgr.h"
#include "game/LevelTemplates.h"
#include "shell/MainUI.h"
#include "shell/PlayScene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevels = 1400;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Pixels a frame drew; boxes a frame draws do not overlap.
double DrawnArea(const engine::FrameChange& change) {
    double area = 0;
    for (const engine::PixelBox& b : change.boxes) area += double(b.w) * b.h;
    return area;
}

// Sorts `v` and returns its middle value.
double Median(std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LevelSwitch(benchmark::State& state) {
    auto content = std::make_shared<Vorlicket::PlaySceneContent>(
        Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
    // A line for every level would be most of what the run measures.
    engine::log::SetConsoleLevel(spdlog::level::warn);
    std::vector<double> ms, handler, update, render, still, damaged;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<engine::Game>(
            engine::Platform::CreateForTests(),
            std::vector<engine::SceneBuilder>{
                [content](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *content); }});
        game->Resize(int(state.range(0)), int(state.range(1)));
        game->Boot(0);
        for (int i = 0; i < 2; ++i) {
            game->Frame(engine::Game::kHeadlessFrame);
            game->Render();
        }
        auto* hud = Vorlicket::MainUI::Ins.Get();
        auto* mgr = Vorlicket::GameMgr::Instance();
        ms.clear();
        handler.clear();
        update.clear();
        render.clear();
        still.clear();
        damaged.clear();
        // The game opens on level 1; every later level is switched to.
        for (int level = 2; level <= kLevels; ++level) {
            content->templates->WaitForReadAhead();
            mgr->_level = level;  // as the solve of the level before leaves it
            auto start = Clock::now();
            hud->NextLV();
            auto handled = Clock::now();
            game->Frame(engine::Game::kHeadlessFrame);
            auto updated = Clock::now();
            engine::FrameChange change = game->Render();
            auto drawn = Clock::now();
            damaged.push_back(100.0 * DrawnArea(change) /
                              (double(state.range(0)) * double(state.range(1))));
            if (std::getenv("SWITCH_BOXES") && level < 12) {
                for (auto b : change.boxes)
                    std::fprintf(stderr, "L%d box %d %d %d %d\n", level, b.x, b.y, b.w, b.h);
            }
            ms.push_back(Ms(drawn - start));
            handler.push_back(Ms(handled - start));
            update.push_back(Ms(updated - handled));
            render.push_back(Ms(drawn - updated));
            for (int i = 0; i < 2; ++i) {
                game->Frame(engine::Game::kHeadlessFrame);
                auto later = Clock::now();
                game->Render();
                if (i == 1) still.push_back(Ms(Clock::now() - later));
            }
        }
        game.reset();
        state.ResumeTiming();
    }
    engine::log::SetConsoleLevel(spdlog::level::info);
    state.counters["median_ms"] = Median(ms);
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["worst_ms"] = ms.back();
    // Where the median switch goes: the handler, the frame's update and its drawing.
    state.counters["handler_ms"] = Median(handler);
    state.counters["update_ms"] = Median(update);
    state.counters["render_ms"] = Median(render);
    // A later frame of the same level drawn, for comparison: what any frame costs.
    state.counters["still_render_ms"] = Median(still);
    // How much of the screen the switch frame draws, in percent: the median switch.
    state.counters["switch_drawn_pct"] = Median(damaged);
}
BENCHMARK(BM_LevelSwitch)
    ->Args({540, 960})
    ->Args({1080, 2400})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
