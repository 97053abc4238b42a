/*
 * Throws a burst of small coloured rectangles and moves them by hand, without the physics engine.
 * Start makes the pieces as children of this object and records each one's velocity and spin in
 * flying_. Update then ages the burst on one shared clock, age_, and moves, turns and fades the
 * pieces together. Faded pieces stay in place as transparent objects until their owner is
 * destroyed.
 */
#include "shell/Confetti.h"

#include <cmath>

#include "engine/device/Device.h"
#include "engine/render/ShapeRenderer.h"

namespace Vorlicket {

namespace {
const engine::Color kColours[] = {engine::Color::Rgb(0xd9534f), engine::Color::Rgb(0xf2b134),
                                  engine::Color::Rgb(0x3aa657), engine::Color::Rgb(0x4a90d9),
                                  engine::Color::Rgb(0x6c5ce7), engine::Color::Rgb(0xf29bb4)};
}

void Confetti::Start() {
    engine::Device& device = engine().device();
    // Gives a fraction in steps of 1/steps. The colour pick below relies on RandomRange leaving
    // out its upper bound: six colours, indices 0 to 5.
    auto unit = [&](int steps) { return float(device.RandomRange(0, steps)) / float(steps); };
    for (int i = 0; i < pieces; ++i) {
        engine::Object* o = engine().CreateObject("Confetti", &object());
        auto* shape = o->AddComponent<engine::ShapeRenderer>();
        float w = 0.08f + 0.08f * unit(10), h = 0.05f + 0.05f * unit(10);
        shape->path.AddRect({-w / 2, -h / 2, w, h});
        shape->fill = kColours[device.RandomRange(0, 6)];
        shape->sortingOrder = 70;
        // From 0.15 to 0.85 of a half turn, about 27 to 153 degrees, so no piece starts level or
        // downwards.
        float angle = 3.14159f * (0.15f + 0.7f * unit(100));  // upwards, in a fan
        float speed = 3.0f + 3.5f * unit(100);
        flying_.push_back(
            {o, {std::cos(angle) * speed, std::sin(angle) * speed}, 720 * (unit(100) - 0.5f)});
    }
}

void Confetti::Update() {
    float dt = engine().time.deltaTime;
    age_ += dt;
    // Opaque for the first 60% of the life, then linear to 0. With 2.2 seconds the fade starts at
    // 1.32, is half done at 1.76 and stays at 0 after 2.2.
    float fade =
        age_ < seconds * 0.6f ? 1 : std::max(0.0f, 1 - (age_ - seconds * 0.6f) / (seconds * 0.4f));
    for (auto& p : flying_) {
        engine::Object* o = p.object.Get();
        if (!o) continue;
        p.velocity.y -= 6.0f * dt;                  // gravity
        p.velocity = p.velocity * (1 - 0.8f * dt);  // air
        o->localPosition = o->localPosition + engine::Vec3(p.velocity * dt);
        o->localRotation += p.spin * dt;
        if (auto* shape = o->GetComponent<engine::ShapeRenderer>(); shape && shape->fill)
            shape->fill->a = fade;
    }
}

}  // namespace Vorlicket
