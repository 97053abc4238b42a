/*
 * Reads a level template's JSON text into a LevelDef and checks presence, types, ranges and list
 * sizes on the way. Small readers for numbers, points, shapes and zones build on one another and
 * pass the field's full name down, so a fault is reported with its place, such as targets[2][0].
 * The first fault ends the parse by a throw, which ParseLevel and ParseShapeJson turn into text.
 * ParsePathData and ParseColor report through their return values instead and can be used alone.
 */
#include "game/LevelDef.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <limits>

#include "engine/core/Numbers.h"

namespace Vorlicket {

using engine::Vec2;
using nlohmann::json;

namespace {

// Thrown inside the parser only; ParseLevel turns it into the error text.
struct FieldError {
    std::string field, what;
};

// Being noreturn, it lets a reader carry on below a check as if the check held: Number reaches *v
// only when there is a value.
[[noreturn]] void Fail(const std::string& field, const std::string& what) {
    throw FieldError{field, what};
}

// Far beyond any picture (the play area is 10 units high), small enough that sums and squares
// of coordinates stay finite floats.
constexpr float kMostWorldUnits = 1e6f;
// Drawing orders stay near the picture's own, so the orders built on them cannot overflow.
constexpr int kMostOrder = 1000;

// Coordinates, sizes and limits from the JSON pass through here, so the bound of a million units
// either way holds for each of them.
float Number(const json& j, const std::string& field) {
    engine::Result<float> v = engine::NumberFromJson(j, -kMostWorldUnits, kMostWorldUnits);
    if (!v) Fail(field, v.error());
    return *v;
}

// `positive` decides whether zero passes: a `required` of 0 is accepted, a `hitRadius` of 0 is
// not.
float Limit(const json& parent, const char* key, const std::string& field, bool positive) {
    // The key is looked for first because operator[] on a const json object must not be given an
    // absent key.
    if (!parent.contains(key)) Fail(field + "." + key, "is missing");
    float v = Number(parent[key], field + "." + key);
    if (positive ? v <= 0 : v < 0)
        Fail(field + "." + key, positive ? "must be above 0" : "must not be negative");
    return v;
}

Vec2 Point(const json& j, const std::string& field) {
    if (!j.is_array() || j.size() != 2) Fail(field, "must be a point [x, y]");
    return {Number(j[0], field + "[0]"), Number(j[1], field + "[1]")};
}

// The exact count is what lets callers index up to v[2] or v[3] without a check of their own.
std::vector<float> Numbers(const json& j, size_t count, const std::string& field) {
    if (!j.is_array() || j.size() != count)
        Fail(field, "must hold " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(Number(j[i], field + "[" + std::to_string(i) + "]"));
    return out;
}

// A `minimum` of 0 lets an empty list through, but a value that is not a list still fails.
std::vector<Vec2> Points(const json& j, size_t minimum, const std::string& field) {
    if (!j.is_array() || j.size() < minimum)
        Fail(field, "must be a list of at least " + std::to_string(minimum) + " points");
    std::vector<Vec2> out;
    for (size_t i = 0; i < j.size(); ++i)
        out.push_back(Point(j[i], field + "[" + std::to_string(i) + "]"));
    return out;
}

// An empty result means the key is absent. A key with an unreadable colour fails instead of
// passing for no colour.
std::optional<engine::Color> Colour(const json& shape, const char* key, const std::string& field) {
    if (!shape.contains(key)) return std::nullopt;
    const json& c = shape[key];
    if (!c.is_string()) Fail(field + "." + key, "must be a colour text like \"#2b3a55\"");
    auto colour = ParseColor(c.get<std::string>());
    if (!colour) Fail(field + "." + key, "'" + c.get<std::string>() + "' is not a colour");
    return colour;
}

// Tests each geometry key in turn and counts the hits, so a shape with both a circle and a rect is
// refused instead of one of them being dropped unnoticed.
ShapeDef Shape(const json& j, const std::string& field) {
    if (!j.is_object()) Fail(field, "must be an object");
    ShapeDef s;
    int kinds = 0;
    if (j.contains("path")) {
        ++kinds;
        if (!j["path"].is_string()) Fail(field + ".path", "must be path data text");
        // The path parser knows nothing of JSON fields, so its bare message gets the field's name
        // here.
        if (auto err = ParsePathData(j["path"].get<std::string>(), s.path); !err.empty())
            Fail(field + ".path", err);
    }
    if (j.contains("circle")) {
        ++kinds;
        auto v = Numbers(j["circle"], 3, field + ".circle");
        if (v[2] <= 0) Fail(field + ".circle", "the radius must be above 0");
        s.path.AddCircle({v[0], v[1]}, v[2]);
    }
    if (j.contains("ellipse")) {
        ++kinds;
        auto v = Numbers(j["ellipse"], 4, field + ".ellipse");
        if (v[2] <= 0 || v[3] <= 0) Fail(field + ".ellipse", "the radii must be above 0");
        s.path.AddEllipse({v[0], v[1]}, v[2], v[3]);
    }
    if (j.contains("rect")) {
        ++kinds;
        auto v = Numbers(j["rect"], 4, field + ".rect");
        if (v[2] <= 0 || v[3] <= 0) Fail(field + ".rect", "width and height must be above 0");
        float corner = j.contains("corner") ? Number(j["corner"], field + ".corner") : 0;
        // The file gives the rectangle's centre, while the path takes its lowest corner: [1, 2, 4,
        // 2] becomes x -1, y 1, width 4, height 2.
        s.path.AddRoundedRect({v[0] - v[2] / 2, v[1] - v[3] / 2, v[2], v[3]}, corner);
    }
    if (j.contains("polyline")) {
        ++kinds;
        bool closed = j.value("closed", false);
        s.path.AddPolyline(Points(j["polyline"], 2, field + ".polyline"), closed);
    }
    if (kinds != 1) Fail(field, "needs exactly one of path, circle, ellipse, rect, polyline");
    s.fill = Colour(j, "fill", field);
    s.stroke = Colour(j, "stroke", field);
    if (!s.fill && !s.stroke) Fail(field, "needs a fill, a stroke or both");
    if (j.contains("width")) {
        s.width = Number(j["width"], field + ".width");
        if (s.width <= 0) Fail(field + ".width", "must be above 0");
    }
    if (j.contains("order")) {
        engine::Result<int> order =
            engine::WholeNumberFromJson(j["order"], -kMostOrder, kMostOrder);
        if (!order) Fail(field + ".order", order.error());
        s.order = *order;
    }
    return s;
}

// A list of shapes or zones under `key`; `noun` names what it holds in errors.
template <class T>
std::vector<T> List(const json& root, const char* key, bool required, const char* noun,
                    T (*parseOne)(const json&, const std::string&)) {
    std::string field = key;
    // A missing optional list and an empty one give the same empty vector; a required list must be
    // present and hold an entry.
    if (!root.contains(key)) {
        if (required) Fail(field, "is missing");
        return {};
    }
    const json& list = root[key];
    if (!list.is_array()) Fail(field, std::string("must be a list of ") + noun + "s");
    if (required && list.empty()) Fail(field, std::string("must hold at least one ") + noun);
    std::vector<T> out;
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(parseOne(list[i], field + "[" + std::to_string(i) + "]"));
    return out;
}

std::vector<ShapeDef> Shapes(const json& root, const char* key, bool required) {
    return List<ShapeDef>(root, key, required, "shape", Shape);
}

// The first key found in the order box, circle, polygon decides, and further ones are not looked
// at. Members that belong to the other kinds keep their defaults.
ZoneDef Zone(const json& j, const std::string& field) {
    if (!j.is_object()) Fail(field, "must be an object");
    ZoneDef z;
    if (j.contains("box")) {
        auto v = Numbers(j["box"], 4, field + ".box");
        if (v[2] <= 0 || v[3] <= 0) Fail(field + ".box", "width and height must be above 0");
        z.kind = ZoneDef::Kind::Box;
        z.centre = {v[0], v[1]};
        z.size = {v[2], v[3]};
    } else if (j.contains("circle")) {
        auto v = Numbers(j["circle"], 3, field + ".circle");
        if (v[2] <= 0) Fail(field + ".circle", "the radius must be above 0");
        z.kind = ZoneDef::Kind::Circle;
        z.centre = {v[0], v[1]};
        z.radius = v[2];
    } else if (j.contains("polygon")) {
        z.kind = ZoneDef::Kind::Polygon;
        z.points = Points(j["polygon"], 3, field + ".polygon");
    } else {
        Fail(field, "needs one of box, circle, polygon");
    }
    return z;
}

std::vector<ZoneDef> Zones(const json& root, const char* key, bool required) {
    return List<ZoneDef>(root, key, required, "zone", Zone);
}

}  // namespace

std::string ParseShapeJson(const json& shape, const std::string& field, ShapeDef& out) {
    try {
        // The assignment happens only after the whole shape has been read, so on an error `out`
        // keeps what it held.
        out = Shape(shape, field);
        return "";
    } catch (const FieldError& e) {
        return e.field + ": " + e.what;
    }
}

std::optional<engine::Color> ParseColor(const std::string& text) {
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    std::string hex = text.substr(1);
    // Checking the digits first keeps strtoul from accepting a sign or a blank, or from stopping
    // halfway through a pair. The cast matters because isxdigit is undefined for negative char
    // values.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // "#2bf" becomes "22bbff" and then "22bbffff", opaque because the file gave no alpha. After
    // both steps 8 is the one length accepted, so 4, 5 or 7 digits fail.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() == 6) hex += "ff";
    if (hex.size() != 8) return std::nullopt;
    auto byte = [&](size_t i) {
        return static_cast<float>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    return engine::Color{byte(0), byte(2), byte(4), byte(6)};
}

// Walks the text once with the index `i`. A command letter stays in force for the numbers after
// it, so "L 1 1 2 2" draws two segments. Segments go into `out` as they are read, so after an
// error it holds those before the fault.
std::string ParsePathData(const std::string& data, engine::VectorPath& out) {
    size_t i = 0;
    auto skip = [&] {
        while (i < data.size() &&
               (std::isspace(static_cast<unsigned char>(data[i])) || data[i] == ','))
            ++i;
    };
    // strtod finds where the number ends, so "1-2" reads as 1 and then -2 with no separator. `i`
    // moves on only when a number was read and lies in range.
    auto number = [&](float& v) {
        skip();
        const char* start = data.c_str() + i;
        char* end = nullptr;
        double d = std::strtod(start, &end);
        engine::Result<float> checked = engine::InRange(d, -kMostWorldUnits, kMostWorldUnits);
        if (end == start || !checked) return false;
        i += static_cast<size_t>(end - start);
        v = *checked;
        return true;
    };
    Vec2 current{}, start{};
    bool open = false;
    char command = 0;
    // Skipping separators after each command as well lets trailing blanks end the loop instead of
    // being taken for another set of coordinates.
    for (skip(); i < data.size(); skip()) {
        if (std::isalpha(static_cast<unsigned char>(data[i])))
            command = data[i++];
        else if (!command)
            return "path data must start with a command such as M";
        bool relative = std::islower(static_cast<unsigned char>(command));
        // Fixed once per segment, so all points of a relative C or Q are offsets from the
        // segment's start, not from one another.
        Vec2 base = relative ? current : Vec2{};
        auto point = [&](Vec2& p) {
            if (!number(p.x) || !number(p.y)) return false;
            p = p + base;
            return true;
        };
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        // Drawing needs a current point, which the first M sets. Z is let through because it has
        // its own message below.
        if (upper != 'M' && upper != 'Z' && !open)
            return std::string("'") + command + "' before any M";
        switch (upper) {
            case 'M': {
                Vec2 p;
                if (!point(p)) return "M needs x y";
                out.MoveTo(p);
                current = start = p;
                open = true;
                command = relative ? 'l' : 'L';  // further pairs are line segments
                break;
            }
            case 'L': {
                Vec2 p;
                if (!point(p)) return "L needs x y";
                out.LineTo(p);
                current = p;
                break;
            }
            case 'H': {
                float x;
                if (!number(x)) return "H needs x";
                current = {relative ? current.x + x : x, current.y};
                out.LineTo(current);
                break;
            }
            case 'V': {
                float y;
                if (!number(y)) return "V needs y";
                current = {current.x, relative ? current.y + y : y};
                out.LineTo(current);
                break;
            }
            case 'C': {
                Vec2 a, b, p;
                if (!point(a) || !point(b) || !point(p)) return "C needs x1 y1 x2 y2 x y";
                out.CubicTo(a, b, p);
                current = p;
                break;
            }
            case 'Q': {
                // With the current point at (0, 0), q at (3, 3) and p at (6, 0), the cubic's
                // control points are (2, 2) and (4, 2).
                Vec2 q, p;
                if (!point(q) || !point(p)) return "Q needs x1 y1 x y";
                // A quadratic segment as the cubic with the same shape.
                out.CubicTo(current + (q - current) * (2.0f / 3), p + (q - p) * (2.0f / 3), p);
                current = p;
                break;
            }
            case 'Z':
                if (!open) return "Z before any M";
                out.Close();
                // `open` stays true, so a further segment may follow without a new M and starts
                // from where this subpath began.
                current = start;
                // Z takes no numbers. If it stayed in force, a number after it would run this case
                // again and again without moving `i`; cleared, it ends in the error above.
                command = 0;
                break;
            default:
                return std::string("unknown path command '") + command + "'";
        }
    }
    // Text with nothing but separators does not enter the loop and is caught here.
    if (out.empty()) return "path data is empty";
    return "";
}

// Collects everything in a local LevelDef and moves it into the result after the last check, so
// the caller gets either a complete definition or an error.
LevelParse ParseLevel(const std::string& text, const std::string& fileName) {
    LevelParse result;
    // The last argument turns the library's exceptions off: malformed text gives a discarded
    // value, tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        result.error = fileName + ": not valid JSON";
        return result;
    }
    try {
        if (!root.is_object()) Fail("(file)", "must hold one JSON object");
        LevelDef def;
        if (!root.contains("id")) Fail("id", "must be a whole number from 1 up");
        engine::Result<int> id =
            engine::WholeNumberFromJson(root["id"], 1, std::numeric_limits<int>::max());
        if (!id) Fail("id", id.error());
        // Just the range is checked here; LevelTemplates compares the id with the number in the
        // file's name.
        def.id = *id;
        if (root.contains("name")) {
            if (!root["name"].is_string()) Fail("name", "must be text");
            def.name = root["name"].get<std::string>();
        }
        if (!root.contains("checker") || !root["checker"].is_object())
            Fail("checker", "is missing");
        const json& checker = root["checker"];
        def.required = Limit(checker, "required", "checker", false);
        def.maxVertices = Limit(checker, "maxVertices", "checker", true);
        def.maxCrossings = Limit(checker, "maxCrossings", "checker", false);
        def.hitRadius = Limit(checker, "hitRadius", "checker", true);
        def.unfinished = Shapes(root, "unfinished", true);
        def.missing = Shapes(root, "missing", true);
        def.disappear = Shapes(root, "disappear", false);
        if (!root.contains("targets")) Fail("targets", "is missing");
        // Targets may be an empty list, but then the next check lets only a `required` of 0 pass.
        def.targets = Points(root["targets"], 0, "targets");
        // Has to wait until the targets are read. With 3 targets, a `required` of 3 passes and 3.5
        // does not.
        if (def.required > static_cast<float>(def.targets.size()))
            Fail("checker.required", "asks for more hits than there are targets (" +
                                         std::to_string(def.targets.size()) + ")");
        def.startZones = Zones(root, "startZones", true);
        def.noDrawZones = Zones(root, "noDrawZones", false);
        if (root.contains("solution")) def.solution = Points(root["solution"], 2, "solution");
        result.def = std::move(def);
    } catch (const FieldError& e) {
        result.error = fileName + ": " + e.field + ": " + e.what;
    } catch (const json::exception& e) {
        // Takes what the library itself throws, for instance on a `closed` that is not a boolean;
        // there is no field name to give then.
        result.error = fileName + ": " + e.what();
    }
    return result;
}

}  // namespace Vorlicket
