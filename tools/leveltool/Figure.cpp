/*
 * Reads palettes and figures from JSON and turns each part's path into an evenly spaced polyline.
 * LoadFigure resolves palette colours across the whole document before any shape is parsed, then
 * checks shapes and parts in turn and stops at the first error. LoadFigures does this for a folder
 * and collects the errors instead. The geometry helpers are shared with the fairness checks, which
 * sample and measure the same kind of line.
 */
#include "tools/leveltool/Figure.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/core/Files.h"

namespace leveltool {

using engine::Fail;
using engine::Result;
using engine::Vec2;
using nlohmann::json;

namespace {

Result<json> ReadJson(const std::string& file) {
    Result<std::string> text = engine::ReadFile(file);
    if (!text) return Fail(file + ": cannot be read");
    // The false turns parse exceptions off, so broken JSON comes back as a discarded value.
    // Insisting on an object lets callers look up keys without checking the root again.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fail(file + ": is not one JSON object");
    return j;
}

// Replaces "@name" colour texts by the palette's value; returns the first unknown name.
std::string ResolveColours(json& j, const Palette& palette) {
    // Works in place on every string at any depth, titles and names included, so "@ink" becomes
    // the palette's "ink" wherever it stands. A lone "@" is left as it is, and a replaced value is
    // not looked up again. An empty return means that all names were found.
    if (j.is_string()) {
        auto s = j.get<std::string>();
        if (s.size() > 1 && s[0] == '@') {
            auto it = palette.find(s.substr(1));
            if (it == palette.end()) return s;
            j = it->second;
        }
        return "";
    }
    if (j.is_array() || j.is_object())
        for (auto& v : j)
            if (auto bad = ResolveColours(v, palette); !bad.empty()) return bad;
    return "";
}

// A cubic Bezier curve: t = 0 gives a, t = 1 gives d, while b and c pull the curve without lying
// on it in general.
Vec2 Cubic(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float t) {
    float u = 1 - t;
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

}  // namespace

float PolylineLength(const std::vector<Vec2>& line) {
    float total = 0;
    for (size_t i = 1; i < line.size(); ++i) total += engine::Distance(line[i - 1], line[i]);
    return total;
}

// Curves are first cut finely, then the whole line is resampled, so that spacing does not depend
// on how the path was written. A second MoveTo would be joined to the first stroke by a straight
// line, which is why LoadFigure accepts one stroke only.
std::vector<Vec2> Flatten(const engine::VectorPath& path, float step) {
    using K = engine::PathCommand::Kind;
    std::vector<Vec2> dense;
    Vec2 start{}, current{};
    for (const auto& c : path.commands()) {
        switch (c.kind) {
            case K::MoveTo:
                start = current = c.points[0];
                dense.push_back(current);
                break;
            case K::LineTo:
                current = c.points[0];
                dense.push_back(current);
                break;
            case K::CubicTo:
                // Starts at 1 because the curve's first point is already in the list as the end of
                // the previous command.
                for (int i = 1; i <= 64; ++i)
                    dense.push_back(
                        Cubic(current, c.points[0], c.points[1], c.points[2], float(i) / 64));
                current = c.points[2];
                break;
            case K::Close:
                // Closing adds the way back to the start, so the player's stroke includes that
                // edge.
                current = start;
                dense.push_back(current);
                break;
        }
    }
    if (dense.size() < 2) return dense;
    return Resampled(dense, step);
}

// Step must be above zero or the inner loop would not end. Corners of the input are not kept
// unless a step lands on them, so the result can be slightly shorter than the line.
std::vector<Vec2> Resampled(const std::vector<Vec2>& line, float step) {
    std::vector<Vec2> out;
    if (line.empty()) return out;
    out.push_back(line.front());
    // The length walked since the last vertex, carried across corners. With step 0.05 and two
    // segments of 0.07, the first leaves 0.02 over, so the second gets its vertex at 0.03; the
    // vertices lie at 0, 0.05, 0.10 and 0.14 along the line.
    float carried = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        Vec2 a = line[i - 1], b = line[i];
        float seg = engine::Distance(a, b);
        float at = step - carried;
        while (at <= seg) {
            out.push_back(a + (b - a) * (at / seg));
            at += step;
        }
        carried = seg - (at - step);
    }
    // The last step lands on the end or short of it; either way the end itself closes the line.
    if (out.size() > 1 && engine::Distance(out.back(), line.back()) < 0.01f * step) out.pop_back();
    out.push_back(line.back());
    return out;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    // The projection of p on the line, clamped so that points beyond an end measure to that end.
    // If a and b coincide, t is 0 and the result is the distance to a.
    float t = len2 > 0 ? std::clamp(((p - a).x * ab.x + (p - a).y * ab.y) / len2, 0.0f, 1.0f) : 0;
    return engine::Distance(p, a + ab * t);
}

Result<Palette> LoadPalette(const std::string& file) {
    Result<json> j = ReadJson(file);
    if (!j) return Fail(j.error());
    Palette p;
    // Entries that are not text are dropped silently; a figure that uses such a name fails later
    // as not in the palette.
    for (auto& [k, v] : j->items())
        if (v.is_string()) p[k] = v.get<std::string>();
    return p;
}

Result<FigureDef> LoadFigure(const std::string& file, const Palette& palette) {
    Result<json> j = ReadJson(file);
    if (!j) return Fail(j.error());
    if (auto bad = ResolveColours(*j, palette); !bad.empty())
        return Fail(file + ": colour '" + bad + "' is not in the palette");
    FigureDef f;
    // The file name without folder and extension, so "figures/cat.json" is "cat". It also stands
    // in for a missing title.
    f.name = std::filesystem::path(file).stem().string();
    f.title = j->value("title", f.name);
    f.theme = j->value("theme", "");
    if (!j->contains("shapes") || !(*j)["shapes"].is_array())
        return Fail(file + ": shapes: must be a list of shapes");
    for (size_t i = 0; i < (*j)["shapes"].size(); ++i) {
        Vorlicket::ShapeDef s;
        std::string err =
            Vorlicket::ParseShapeJson((*j)["shapes"][i], "shapes[" + std::to_string(i) + "]", s);
        if (!err.empty()) return Fail(file + ": " + err);
        f.shapes.push_back(std::move(s));
    }
    if (!j->contains("parts") || !(*j)["parts"].is_array() || (*j)["parts"].empty())
        return Fail(file + ": parts: must be a list of at least one part");
    for (size_t i = 0; i < (*j)["parts"].size(); ++i) {
        // A copy, because defaults are filled in below.
        json part = (*j)["parts"][i];
        std::string field = "parts[" + std::to_string(i) + "]";
        if (!part.is_object() || !part.contains("path") || !part["path"].is_string())
            return Fail(file + ": " + field + ": needs a path");
        std::string data = part["path"].get<std::string>();
        // Both the absolute and the relative move are counted, so "M0 0 L1 0 m1 0 l1 0" is refused
        // with two.
        if (std::count_if(data.begin(), data.end(), [](char c) { return c == 'M' || c == 'm'; }) !=
            1)
            return Fail(file + ": " + field + ".path: must be one stroke (exactly one M)");
        // Colours were resolved before this point, so the default must be the palette's value and
        // not "@ink".
        if (!part.contains("stroke"))
            part["stroke"] = palette.count("ink") ? palette.at("ink") : "#2b3a55";
        if (!part.contains("width")) part["width"] = 0.1;
        PartDef p;
        p.name = part.value("name", field);
        json look = part;
        // The name belongs to the part, so the shape parser gets a copy without it.
        look.erase("name");
        std::string err = Vorlicket::ParseShapeJson(look, field, p.look);
        if (!err.empty()) return Fail(file + ": " + err);
        // Needs the parsed path, so it must follow ParseShapeJson. The length is taken from the
        // resampled line, the one kept for the part.
        p.line = Flatten(p.look.path, 0.05f);
        p.length = PolylineLength(p.line);
        f.parts.push_back(std::move(p));
    }
    return f;
}

std::vector<FigureDef> LoadFigures(const std::string& folder, const Palette& palette,
                                   std::vector<std::string>& errors) {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception, and is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    if (ec) errors.push_back(folder + ": cannot be read");
    // Directory order is unspecified; sorting makes figures and errors come out in the same order
    // on each run.
    std::sort(files.begin(), files.end());
    std::vector<FigureDef> out;
    for (const auto& file : files) {
        Result<FigureDef> loaded = LoadFigure(file, palette);
        if (loaded)
            out.push_back(std::move(loaded).value());
        else
            errors.push_back(loaded.error());
    }
    return out;
}

}  // namespace leveltool
