#pragma once
// A level template as written in content/Level/level<ID>.json (see docs/levels.md), parsed
// and checked, before it becomes an object tree.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/VectorPath.h"

namespace Vorlicket {

struct ShapeDef {
    engine::VectorPath path;  // world units, relative to the template's origin
    std::optional<engine::Color> fill;
    std::optional<engine::Color> stroke;
    float width = 0.08f;  // stroke width, world units
    int order = 0;        // drawing order inside the picture
};

struct ZoneDef {
    enum class Kind { Box, Circle, Polygon };
    Kind kind = Kind::Box;
    engine::Vec2 centre{};             // box and circle
    engine::Vec2 size{};               // box
    float radius = 0;                  // circle
    std::vector<engine::Vec2> points;  // polygon
};

struct LevelDef {
    int id = 0;
    std::string name;
    float required = 0;                // target points a solving stroke must pass
    float maxVertices = 0;             // most vertices a solving stroke may have
    float maxCrossings = 0;            // most self-crossings a stroke may have
    float hitRadius = 0;               // world units around each target point
    std::vector<ShapeDef> unfinished;  // the picture without its missing part
    std::vector<ShapeDef> missing;     // the missing part, shown with the picture once solved
    std::vector<ShapeDef> disappear;   // what vanishes on a solve (a gap mark, a question mark)
    std::vector<engine::Vec2> targets;
    std::vector<ZoneDef> startZones;
    std::vector<ZoneDef> noDrawZones;
    std::vector<engine::Vec2> solution;  // a solving stroke, for tools; the game ignores it
};

struct LevelParse {
    std::optional<LevelDef> def;
    std::string error;  // "<file>: <field>: <what is wrong>" when def is empty
};

// Parses a template file's text; `fileName` only labels errors.
LevelParse ParseLevel(const std::string& text, const std::string& fileName);

// SVG-like path data: M, L, H, V, C, Q, Z, absolute or (lower case) relative. Returns an error
// text, or "" with the path filled in.
std::string ParsePathData(const std::string& data, engine::VectorPath& out);

// One shape object as in a template's shape lists; `field` labels errors. Returns "" or
// "<field>: <what is wrong>".
std::string ParseShapeJson(const nlohmann::json& shape, const std::string& field, ShapeDef& out);

// "#rgb", "#rrggbb" or "#rrggbbaa".
std::optional<engine::Color> ParseColor(const std::string& text);

}  // namespace Vorlicket
