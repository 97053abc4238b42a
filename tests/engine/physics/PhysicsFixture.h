#pragma once
// An engine with a physics world plugged in, as the platform sets it up.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace physicstest {

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.services.physics = &world;
        engine.AddSystem(&world);
    }

    engine::Object* Make(std::string name, int layer = 0, engine::Object* parent = nullptr) {
        engine::Object* o = engine.CreateObject(std::move(name), parent);
        o->layer = layer;
        return o;
    }

    engine::PhysicsWorld world;  // declared first: outlives the engine's objects
    engine::Engine engine;
};

inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace physicstest
