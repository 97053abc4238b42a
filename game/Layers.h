#pragma once
// The collision layers with a fixed meaning in play, stated once. The stroke controller, the
// checker, the level loader, the scene builders and the testers' panel all read them from here:
// a second copy that drifts would silently blind a query.
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"

namespace Vorlicket::Layers {

inline constexpr int kStroke = 8;  // the stroke's own edge collider, and nothing else
inline constexpr int kStartDefault =
    9;                              // where a stroke may begin (the scene settings may move it)
inline constexpr int kNoDraw = 10;  // zones a stroke must never touch
inline constexpr int kTesterTargets = 11;  // the testers' invisible tap targets

inline constexpr std::uint32_t kStrokeMask = engine::LayerBit(kStroke);  // 256
inline constexpr std::uint32_t kNoDrawMask = engine::LayerBit(kNoDraw);  // 1024

}  // namespace Vorlicket::Layers
