// Cost of the play scene: entering it with the shipped content, a drawn frame of level 1, opening
// the level grid for the first time (right away, or once its cells were made ahead), and a drawn
// frame with it open.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/ContentDir.h"
#include "engine/app/Game.h"
#include "engine/app/Platform.h"
#include "engine/render/Button.h"
#include "shell/PlayScene.h"
#include "shell/ReferenceSize.h"

namespace {

std::unique_ptr<engine::Game> StartPlay(
    const std::shared_ptr<Vorlicket::PlaySceneContent>& content) {
    auto game = std::make_unique<engine::Game>(
        engine::Platform::CreateForTests(),
        std::vector<engine::SceneBuilder>{
            [content](engine::Engine& e) { Vorlicket::BuildPlayScene(e, *content); }});
    game->Resize(Vorlicket::kReferenceWidth, Vorlicket::kReferenceHeight);
    game->Boot(0);
    game->Frame(engine::Game::kHeadlessFrame);
    return game;
}

std::shared_ptr<Vorlicket::PlaySceneContent> Content() {
    return std::make_shared<Vorlicket::PlaySceneContent>(
        Vorlicket::LoadPlaySceneContent(app::FindContentDir()));
}

void OpenGrid(engine::Game& game) {
    engine::Object* button = game.engine().Find("BtnLevelSelection");
    button->GetComponent<engine::Button>()->onClick.Invoke();
    game.Frame(engine::Game::kHeadlessFrame);
}

void BM_PlaySceneEnterAndLeave(benchmark::State& state) {
    auto content = Content();
    for (auto _ : state) benchmark::DoNotOptimize(StartPlay(content));
}
BENCHMARK(BM_PlaySceneEnterAndLeave)->Unit(benchmark::kMillisecond);

// Opened on the first frame (its cells are made then) or after the first second (made ahead).
void BM_LevelGridFirstOpen(benchmark::State& state) {
    auto content = Content();
    const int framesBefore = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto game = StartPlay(content);
        for (int i = 1; i < framesBefore; ++i) game->Frame(engine::Game::kHeadlessFrame);
        state.ResumeTiming();
        OpenGrid(*game);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelGridFirstOpen)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

// The play scene's first second of frames after its first, while the grid's cells are made ahead
// in slices: the time of one such frame.
void BM_FramesWhileGridCellsAreMade(benchmark::State& state) {
    auto content = Content();
    constexpr int kFrames = 60;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = StartPlay(content);
        state.ResumeTiming();
        for (int i = 1; i < kFrames; ++i) game->Frame(engine::Game::kHeadlessFrame);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kFrames - 1));
}
BENCHMARK(BM_FramesWhileGridCellsAreMade)->Unit(benchmark::kMillisecond);

void BM_DrawnPlayFrame(benchmark::State& state) {
    auto game = StartPlay(Content());
    for (auto _ : state) {
        game->Frame(engine::Game::kHeadlessFrame);
        game->Render();
    }
}
BENCHMARK(BM_DrawnPlayFrame)->Unit(benchmark::kMillisecond);

void BM_DrawnFrameWithGridOpen(benchmark::State& state) {
    auto game = StartPlay(Content());
    OpenGrid(*game);
    for (auto _ : state) {
        game->Frame(engine::Game::kHeadlessFrame);
        game->Render();
    }
}
BENCHMARK(BM_DrawnFrameWithGridOpen)->Unit(benchmark::kMillisecond);

}  // namespace
