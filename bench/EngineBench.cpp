// Cost of the engine's frame step and template copies as the scene grows.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

// Gives every child a small Update that reads the engine's clock and writes a field, so a step has
// real component work to pay for.
struct Spinner : engine::Behaviour<Spinner> {
    float angle = 0;
    void Update() override { angle += engine().time.deltaTime; }
};

// An item is a parent with its child, so Arg(1000) steps 2000 objects. Building them happens
// before the timed loop.
void BM_EngineStep(benchmark::State& state) {
    engine::Engine e;
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::Object* parent = e.CreateObject("parent");
        e.CreateObject("child", parent)->AddComponent<Spinner>();
    }
    for (auto _ : state) e.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineStep)->Arg(100)->Arg(1000)->Arg(10000);

// The template is built once, untimed; each timed pass is a copy, its Destroy and one step
// together.
void BM_InstantiateTemplate(benchmark::State& state) {
    engine::Engine e;
    engine::Object* tmpl = e.CreateTemplate("tmpl");
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto child = engine::Object::Create("part");
        child->AddComponent<Spinner>();
        child->SetParent(tmpl);
    }
    for (auto _ : state) {
        engine::Object* copy = e.Instantiate(*tmpl);
        e.Destroy(copy);
        e.Step(1.0f / 60);
    }
}
BENCHMARK(BM_InstantiateTemplate)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
