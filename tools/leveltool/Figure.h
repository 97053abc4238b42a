#pragma once
// Authoring data: a figure is a picture drawn from shapes, plus the parts that may go missing,
// each a line the player can draw in one stroke. See tools/authoring/README.md.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/LevelDef.h"

namespace leveltool {

using Palette = std::map<std::string, std::string>;  // name -> "#rrggbb"

struct PartDef {
    std::string name;
    Vorlicket::ShapeDef look;        // how the part is drawn once solved
    std::vector<engine::Vec2> line;  // the stroke that draws it, 0.05 units a step
    float length = 0;                // world units along the line
};

struct FigureDef {
    std::string name;  // unique, the file's name
    std::string title;
    std::string theme;
    std::vector<Vorlicket::ShapeDef> shapes;
    std::vector<PartDef> parts;
};

// Failures name the file, and the field where there is one: "<file>: <field>: <what>".
engine::Result<Palette> LoadPalette(const std::string& file);
engine::Result<FigureDef> LoadFigure(const std::string& file, const Palette& palette);
// Every figures/*.json in the folder, in name order; errors are collected, not fatal.
std::vector<FigureDef> LoadFigures(const std::string& folder, const Palette& palette,
                                   std::vector<std::string>& errors);

// The path as a polyline with vertices `step` units apart along it (ends kept).
std::vector<engine::Vec2> Flatten(const engine::VectorPath& path, float step);
float PolylineLength(const std::vector<engine::Vec2>& line);
// The line with vertices `step` units apart along it, both ends kept exactly.
std::vector<engine::Vec2> Resampled(const std::vector<engine::Vec2>& line, float step);
// The distance from p to the segment a-b.
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);

}  // namespace leveltool
