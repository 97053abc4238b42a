// Cost of showing a level: parse its template file, build the template tree, copy it into the
// world with its colliders, and destroy the previous one.
#include <benchmark/benchmark.h>

#include "app/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/DrawLineCtr.h"
#include "game/LevelDef.h"
#include "game/LevelTemplates.h"

namespace {

std::string ReadLevel(int id) {
    return engine::ReadFile(app::FindContentDir() + "/Level/level" + std::to_string(id) + ".json")
        .value();
}

void BM_LevelParse(benchmark::State& state) {
    std::string text = ReadLevel(5);
    for (auto _ : state) benchmark::DoNotOptimize(Vorlicket::ParseLevel(text, "level5.json"));
}
BENCHMARK(BM_LevelParse);

void BM_LevelLoad(benchmark::State& state) {
    std::string text = ReadLevel(5);
    engine::PhysicsWorld physics;
    engine::Engine e;
    e.services.physics = &physics;
    e.CreateObject("DrawLine")->AddComponent<Vorlicket::GameCtr::DrawLineController::DrawLineCtr>();
    engine::Object* parent = e.CreateObject("LevelParent");
    engine::Object* shown = nullptr;
    for (auto _ : state) {
        auto def = Vorlicket::ParseLevel(text, "level5.json").def;
        auto tree = Vorlicket::BuildLevelTemplate(*def, {});
        engine::Object* instance = e.Instantiate(*tree);
        instance->SetParent(parent, true);
        if (shown) e.Destroy(shown);
        shown = instance;
        // The first queries after the load build its colliders.
        benchmark::DoNotOptimize(physics.OverlapPoint({0, 0}));
        e.Step(1.0f / 60);
    }
}
BENCHMARK(BM_LevelLoad);

}  // namespace
