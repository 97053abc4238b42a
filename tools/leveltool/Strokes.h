#pragma once
// Pointer paths for playing a template the way a person would: frame by frame, at a hand's
// speed, never quite on the ideal line.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace leveltool {

inline constexpr float kHandSpeed = 0.09f;   // world units a frame: an unhurried finger
inline constexpr float kHandWobble = 0.04f;  // world units to either side of the ideal line
inline constexpr float kSlowSpeed = 0.055f;  // a careful finger: about one vertex a frame

// The finger's position on each frame while it follows `line` at about `speed` world units a
// frame (varying by a fifth), wobbling up to `wobble` units to either side. Seeded: the same
// inputs give the same path.
std::vector<engine::Vec2> HandDrawn(const std::vector<engine::Vec2>& line, float speed,
                                    float wobble, std::uint32_t seed);

// Back and forth across the box in rows, `length` units in all.
std::vector<engine::Vec2> Scribble(engine::Rect box, float length);

// Strokes that must not solve a template whose start zone is `box` and whose vertex limit is
// `maxVertices`: lines across, down and diagonally through the picture, and a scribble over it
// at the vertex limit (as ideal lines; play them through HandDrawn).
struct WrongStroke {
    const char* what;
    std::vector<engine::Vec2> line;
    float speed;  // world units a frame to draw it at
};
std::vector<WrongStroke> WrongStrokes(engine::Rect box, float maxVertices);

}  // namespace leveltool
