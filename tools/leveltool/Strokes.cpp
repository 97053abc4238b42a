/*
 * Makes pointer paths from ideal lines. WrongStrokes lays its lines over a box, taking the last
 * from Scribble, and gives each a speed for HandDrawn, which turns a line into one position per
 * frame. World y grows upwards, so a box's top is y plus height. Each HandDrawn call seeds its own
 * generator, so calls share no state.
 */
#include "tools/leveltool/Strokes.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace leveltool {

using engine::Vec2;

std::vector<Vec2> HandDrawn(const std::vector<Vec2>& line, float speed, float wobble,
                            std::uint32_t seed) {
    std::vector<Vec2> out;
    if (line.empty()) return out;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pace(0.8f, 1.2f);
    // Drawn before the paces, so reordering the draws changes the path a seed gives.
    float phase = std::uniform_real_distribution<float>(0, 6.28f)(rng);
    out.push_back(line.front());
    size_t segment = 1;
    Vec2 at = line.front();
    float travelled = 0;
    while (segment < line.size()) {
        float step = speed * pace(rng);
        // Walk `step` along the line.
        while (segment < line.size() && step > 0) {
            float left = engine::Distance(at, line[segment]);
            if (left <= step) {
                step -= left;
                at = line[segment++];
            } else {
                at = at + (line[segment] - at) * (step / left);
                step = 0;
            }
        }
        // Advances by the nominal speed, not the random step, so the sway's rhythm stays even.
        travelled += speed;
        Vec2 dir = segment < line.size() ? line[segment] - at : line.back() - line[line.size() - 2];
        float len = dir.Length();
        Vec2 normal = len > 0 ? Vec2{-dir.y / len, dir.x / len} : Vec2{};
        // A slow sway, damped to nothing at both ends so the stroke starts and ends on the line.
        float sway = std::sin(phase + travelled * 2.3f) * wobble;
        // Ramps up over frames (0.25, 0.5, 0.75, 1) but down over the line's remaining points, so
        // a two-point line sways by at most a quarter of `wobble`.
        float ends =
            std::min(1.0f, std::min(float(out.size()) / 4, float(line.size() - segment) / 4));
        out.push_back(at + normal * (sway * ends));
    }
    out.push_back(line.back());
    return out;
}

std::vector<Vec2> Scribble(engine::Rect box, float length) {
    // Length 10 in a box 4 wide gives ceil(2.5) = 3 rows; the joins between rows add more, so the
    // path is normally cut short below.
    int rows = std::max(2, int(std::ceil(length / std::max(box.w, 0.1f))));
    float gap = box.h / float(rows);
    std::vector<Vec2> corners;
    for (int r = 0; r < rows; ++r) {
        float y = box.y + box.h - gap * (float(r) + 0.5f);
        bool right = r % 2 == 0;
        corners.push_back({right ? box.x : box.x + box.w, y});
        corners.push_back({right ? box.x + box.w : box.x, y});
    }
    // Spend exactly `length` along the corners.
    std::vector<Vec2> out{corners.front()};
    float left = length;
    for (size_t i = 1; i < corners.size() && left > 0; ++i) {
        float seg = engine::Distance(corners[i - 1], corners[i]);
        if (seg <= left) {
            out.push_back(corners[i]);
            left -= seg;
        } else {
            out.push_back(corners[i - 1] + (corners[i] - corners[i - 1]) * (left / seg));
            left = 0;
        }
    }
    return out;
}

std::vector<WrongStroke> WrongStrokes(engine::Rect box, float maxVertices) {
    Vec2 c{box.x + box.w / 2, box.y + box.h / 2};
    float top = box.y + box.h, right = box.x + box.w;
    // The press point already counts as two vertices, so a limit of 102 leaves 100 steps of 0.05,
    // or 5 units.
    float budget = (maxVertices - 2) * 0.05f;  // a slow scribble ends at the vertex limit
    return {
        {"a line across", {{box.x, c.y}, {right, c.y}}, 0.09f},
        {"a line down", {{c.x, top}, {c.x, box.y}}, 0.09f},
        {"a diagonal", {{box.x, top}, {right, box.y}}, 0.09f},
        {"the other diagonal", {{box.x, box.y}, {right, top}}, 0.09f},
        {"a scribble over the picture", Scribble(box, budget), 0.05f},
    };
}

}  // namespace leveltool
