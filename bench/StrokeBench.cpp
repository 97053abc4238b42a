// Cost of adding one vertex to a stroke of n vertices: ours (crossing index, appended collider
// segment, appended line position) against the straightforward form (the whole list copied into
// the collider and every segment rebuilt for the crossing test on every vertex).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "game/Layers.h"
#include "game/StrokeRules.h"

namespace {

using engine::Vec2;
using namespace Vorlicket::GameCtr::DrawLineController;

// A stroke that never crosses itself: the slowest case for a rule that stops at the first
// crossing it finds. 0.05 units a step along x, a gentle wave in y.
Vec2 StrokePoint(std::int64_t i) {
    float x = 0.05f * float(i);
    return {x, 0.5f * std::sin(x * 0.7f)};
}

struct StrokeWorld {
    engine::PhysicsWorld physics;
    engine::Engine engine;
    engine::EdgeCollider* collider;
    engine::LineRenderer* line;
    std::vector<Vec2> points;
    explicit StrokeWorld(std::int64_t n) {
        engine.services.physics = &physics;
        engine::Object* o = engine.CreateObject("stroke");
        o->layer = Vorlicket::Layers::kStroke;
        collider = o->AddComponent<engine::EdgeCollider>();
        line = o->AddComponent<engine::LineRenderer>();
        for (std::int64_t i = 0; i < n; ++i) points.push_back(StrokePoint(i));
        collider->SetPoints(points);
        for (Vec2 p : points) line->AddPosition(engine::Vec3(p));
    }
};

void BM_StrokeVertex_Ours(benchmark::State& state) {
    StrokeWorld w(state.range(0));
    CrossingIndex index;
    index.Reset(w.points);
    std::int64_t next = state.range(0);
    for (auto _ : state) {
        Vec2 p = StrokePoint(next++);
        w.points.push_back(p);
        w.line->AddPosition(engine::Vec3(p));
        w.collider->AddPoint(p);
        benchmark::DoNotOptimize(index.Append(p));
    }
}

void BM_StrokeVertex_Literal(benchmark::State& state) {
    StrokeWorld w(state.range(0));
    std::int64_t next = state.range(0);
    for (auto _ : state) {
        Vec2 p = StrokePoint(next++);
        w.points.push_back(p);
        w.line->AddPosition(engine::Vec3(p));
        w.collider->SetPoints(std::vector<Vec2>(w.points));  // a fresh copy of the whole list
        benchmark::DoNotOptimize(LiteralIsLineCollide(w.points));
    }
}

// A fixed number of appended vertices, so the stroke stays near its nominal length.
BENCHMARK(BM_StrokeVertex_Ours)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2000);
BENCHMARK(BM_StrokeVertex_Literal)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(2000);

}  // namespace
