#include "tools/leveltool/Generate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/core/Files.h"
#include "game/DrawLineCtr.h"
#include "game/StrokeRules.h"
#include "tools/leveltool/Fairness.h"
#include "tools/leveltool/Strokes.h"

namespace leveltool {

using engine::Vec2;
using nlohmann::ordered_json;

namespace {

constexpr float kStartMargin = 0.25f;
constexpr float kZoneRadius = 0.22f;
constexpr float kWobbleVertexRoom = 1.15f;  // over the vertices of a slow, steady wobble
constexpr float kGuessMargin = 0.05f;       // world units beyond a nearly straight part's bend
constexpr float kWidestGuess = 0.46f;       // the widest hit radius the straight guess may get

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", double(v));
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// The point as the template file keeps it.
Vec2 Rounded(Vec2 p) {
    return {float(std::stod(Num(p.x))), float(std::stod(Num(p.y)))};
}

ordered_json Pt(Vec2 p) {
    return ordered_json::array({std::stod(Num(p.x)), std::stod(Num(p.y))});
}

std::string ColourText(engine::Color c) {
    auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buf[16];
    if (byte(c.a) == 255)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b),
                      byte(c.a));
    return buf;
}

std::string PathText(const engine::VectorPath& path) {
    using K = engine::PathCommand::Kind;
    std::string out;
    for (const auto& c : path.commands()) {
        if (!out.empty()) out += ' ';
        switch (c.kind) {
            case K::MoveTo:
                out += "M " + Num(c.points[0].x) + " " + Num(c.points[0].y);
                break;
            case K::LineTo:
                out += "L " + Num(c.points[0].x) + " " + Num(c.points[0].y);
                break;
            case K::CubicTo:
                out += "C";
                for (const auto& p : c.points) out += " " + Num(p.x) + " " + Num(p.y);
                break;
            case K::Close:
                out += "Z";
                break;
        }
    }
    return out;
}

ordered_json ShapeJson(const Vorlicket::ShapeDef& s) {
    ordered_json j;
    j["path"] = PathText(s.path);
    if (s.fill) j["fill"] = ColourText(*s.fill);
    if (s.stroke) {
        j["stroke"] = ColourText(*s.stroke);
        j["width"] = std::stod(Num(s.width));
    }
    if (s.order) j["order"] = s.order;
    return j;
}

float DistanceToLine(Vec2 p, const std::vector<Vec2>& line) {
    float best = 1e9f;
    for (size_t i = 1; i < line.size(); ++i)
        best = std::min(best, DistanceToSegment(p, line[i - 1], line[i]));
    if (line.size() == 1) best = engine::Distance(p, line[0]);
    return best;
}

// The point at arc length `at` along the line.
Vec2 Along(const std::vector<Vec2>& line, float at) {
    for (size_t i = 1; i < line.size(); ++i) {
        float seg = engine::Distance(line[i - 1], line[i]);
        if (at <= seg) return line[i - 1] + (line[i] - line[i - 1]) * (seg > 0 ? at / seg : 0);
        at -= seg;
    }
    return line.back();
}

struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Vec2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
    }
};

void AddShapeBounds(Bounds& b, const Vorlicket::ShapeDef& s) {
    for (Vec2 p : Flatten(s.path, 0.1f)) b.Add(p);
}

// What the stroke controller keeps of a finger following `pointer` frame by frame: its
// vertices and its crossing events.
struct StrokeCount {
    int vertices = 2;  // the press point, counted twice
    int crossings = 0;
};
StrokeCount CountStroke(const std::vector<Vec2>& pointer) {
    Vorlicket::GameCtr::DrawLineController::CrossingIndex index;
    index.Reset({pointer.front(), pointer.front()});
    Vec2 last = pointer.front();
    StrokeCount count;
    for (size_t i = 1; i < pointer.size(); ++i) {
        if (engine::Distance(pointer[i], last) < Vorlicket::GameCtr::DrawLineController::kMinStep)
            continue;
        last = pointer[i];
        ++count.vertices;
        count.crossings += index.Append(pointer[i]) ? 1 : 0;
    }
    return count;
}

// The most crossing events among a few hand-drawn tracings of the line, slow and fast,
// steady and shaky: the box rule counts more where a line runs back close beside itself.
int CrossingEventsByHand(const std::vector<Vec2>& line) {
    int most = CountStroke(line).crossings;
    for (std::uint32_t seed = 1; seed <= 6; ++seed)
        for (float speed : {0.06f, 0.09f, 0.14f})
            for (float wobble : {0.04f, 0.08f})
                most = std::max(most, CountStroke(HandDrawn(line, speed, wobble, seed)).crossings);
    return most;
}

// The steady wobble the verifier plays for template `id`, slowly and at a hand's pace.
std::vector<std::vector<Vec2>> WobblyStrokes(const std::vector<Vec2>& solution, int id) {
    std::vector<std::vector<Vec2>> out;
    for (float speed : {kSlowSpeed, kHandSpeed})
        out.push_back(HandDrawn(Wobbly(solution), speed, 0, static_cast<std::uint32_t>(id)));
    return out;
}

// A part whose fill would hide outlines shown before the solve is drawn behind the whole
// picture instead, as an ear sits behind a head, where most of it still shows there. Returns
// the picture problems left ("" for none).
std::string FixPicture(Vorlicket::LevelDef& def) {
    PictureReport report = ExaminePicture(def);
    std::vector<std::string> problems = report.Problems();
    if (!problems.empty() && report.hiddenInk > kHiddenInkAllowed) {
        Vorlicket::LevelDef behind = def;
        int back = 0;
        for (const auto& s : def.unfinished) back = std::min(back, s.order);
        for (auto& s : behind.missing) s.order = back - 1;
        if (PictureReport there = ExaminePicture(behind);
            there.shownShare >= kShownShare && there.Problems().empty()) {
            def = std::move(behind);
            problems.clear();
        }
    }
    std::string text;
    for (const auto& p : problems) text += (text.empty() ? "" : "; ") + p;
    return text;
}

}  // namespace

const Band& Difficulty::ForId(int id) const {
    const Band* found = &bands.front();
    for (const auto& b : bands)
        if (id >= b.fromId) found = &b;
    return *found;
}

engine::Result<Difficulty> LoadDifficulty(const std::string& file) {
    engine::Result<std::string> text = engine::ReadFile(file);
    if (!text) return engine::Fail(file + ": cannot be read");
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("bands") || !j["bands"].is_array() ||
        j["bands"].empty())
        return engine::Fail(file + ": must hold a list of bands");
    Difficulty d;
    d.seed = j.value("seed", 1u);
    for (const auto& b : j["bands"]) {
        Band band;
        band.fromId = b.value("fromId", 1);
        band.targets = b.value("targets", 5);
        band.required = b.value("required", 1.0f);
        band.hitRadius = b.value("hitRadius", 0.4f);
        band.vertexFactor = b.value("vertexFactor", 2.0f);
        band.extraCrossings = b.value("extraCrossings", 3);
        band.noDrawZones = b.value("noDrawZones", 0);
        d.bands.push_back(band);
    }
    return d;
}

std::vector<std::string> PartProblems(const FigureDef& figure) {
    std::vector<std::string> problems;
    auto say = [&](const PartDef& p, const std::string& what) {
        problems.push_back(figure.name + ": part '" + p.name + "': " + what);
    };
    for (const auto& p : figure.parts) {
        if (p.length < 1.0f || p.length > 9.0f)
            say(p, "is " + Num(p.length) + " units long (1 to 9)");
        Bounds extent;
        for (Vec2 q : p.line) extent.Add(q);
        if (std::max(extent.x1 - extent.x0, extent.y1 - extent.y0) < 0.55f)
            say(p, "is too small to draw with a finger (under 0.55 units across)");
        float bend = 0;
        for (Vec2 q : p.line)
            bend = std::max(bend, DistanceToSegment(q, p.line.front(), p.line.back()));
        if (bend < 0.2f) say(p, "is nearly straight: it must bend or curve");
        for (Vec2 q : p.line)
            if (q.x < -2.25f || q.x > 2.25f || q.y < -2.05f || q.y > 2.65f) {
                say(p, "leaves the drawing area at (" + Num(q.x) + ", " + Num(q.y) + ")");
                break;
            }
        for (const auto& other : figure.parts) {
            if (&other == &p) continue;
            size_t near = 0;
            for (Vec2 q : p.line) near += DistanceToLine(q, other.line) < 0.6f ? 1u : 0u;
            if (near * 2 > p.line.size())
                say(p, "runs within 0.6 units of part '" + other.name + "' for most of its length");
        }
    }
    return problems;
}

float LineScore(const std::vector<Vec2>& line) {
    float turning = 0;
    for (size_t i = 2; i < line.size(); ++i) {
        Vec2 a = line[i - 1] - line[i - 2], b = line[i] - line[i - 1];
        turning += std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
    }
    return PolylineLength(line) + 0.8f * turning;
}

float PartScore(const PartDef& part) {
    return LineScore(part.line);
}

std::vector<Pick> RankPicks(const std::vector<FigureDef>& figures, std::uint32_t seed) {
    struct Scored {
        Pick pick;
        float score;
    };
    std::vector<Scored> all;
    for (const auto& f : figures)
        for (size_t i = 0; i < f.parts.size(); ++i)
            all.push_back({{&f, i, 0}, PartScore(f.parts[i])});
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> noise(0, 1.5f);
    for (auto& s : all) s.score += noise(rng);
    std::stable_sort(all.begin(), all.end(),
                     [](const Scored& a, const Scored& b) { return a.score < b.score; });
    std::vector<Pick> out;
    for (const auto& s : all) out.push_back({s.pick.figure, s.pick.part, s.score});
    return out;
}

Vorlicket::LevelDef MakeLevel(const FigureDef& figure, size_t partIndex, int id, const Band& band,
                              std::string* unfair) {
    const PartDef& part = figure.parts[partIndex];
    Vorlicket::LevelDef def;
    def.id = id;
    def.name = figure.title + " without its " + part.name;
    def.unfinished = figure.shapes;
    for (size_t i = 0; i < figure.parts.size(); ++i) {
        Vorlicket::ShapeDef look = figure.parts[i].look;
        look.order += 1;  // parts draw over the figure's shapes unless told otherwise
        if (i != partIndex) def.unfinished.push_back(look);
    }
    Vorlicket::ShapeDef missing = part.look;
    missing.order += 1;
    def.missing = {missing};

    // Two faint dots where the missing line meets the picture.
    for (Vec2 end : {part.line.front(), part.line.back()}) {
        Vorlicket::ShapeDef dot;
        dot.path.AddCircle(end, 0.07f);
        dot.fill = engine::Color::Rgb(0x2b3a55, 0.35f);
        def.disappear.push_back(dot);
        if (engine::Distance(part.line.front(), part.line.back()) < 0.1f) break;
    }

    // Targets spread evenly along the line, each well apart from the others even where the line
    // doubles back near itself (a crescent, a hook).
    int count = std::clamp(int(part.length / 0.55f) + 1, 3, std::max(3, band.targets));
    // An open line has targets at both ends; a closed loop has them evenly round it.
    bool closed = engine::Distance(part.line.front(), part.line.back()) < 0.1f;
    float inset = closed ? part.length / float(2 * count) : part.length * 0.06f;
    float spacing = 0.95f * (closed ? part.length / float(count)
                                    : (part.length - 2 * inset) / float(count - 1));
    for (float apart = std::min(0.6f, 0.8f * spacing); def.targets.size() < 3 && apart > 0.05f;
         apart *= 0.7f) {
        def.targets.clear();
        float arc = 0, next = inset;
        for (size_t i = 0; i < part.line.size(); ++i) {
            if (i) arc += engine::Distance(part.line[i - 1], part.line[i]);
            if (arc + 1e-4f < next) continue;
            if (arc > part.length - inset * 0.25f) break;
            bool clear = true;
            for (Vec2 t : def.targets) clear = clear && engine::Distance(t, part.line[i]) >= apart;
            if (!clear) continue;
            def.targets.push_back(part.line[i]);
            next = arc + spacing;
        }
    }
    count = int(def.targets.size());
    // Targets closer than two hit radii would count together; keep each one its own.
    float closest = 1e9f;
    for (size_t i = 0; i < def.targets.size(); ++i)
        for (size_t k = i + 1; k < def.targets.size(); ++k)
            closest = std::min(closest, engine::Distance(def.targets[i], def.targets[k]));
    def.hitRadius = std::min(band.hitRadius, 0.45f * closest);
    def.required = std::max(1.0f, std::ceil(band.required * float(count) - 1e-4f));
    // The solution as the template file keeps it, rounded, so what is checked here is what
    // verify plays.
    for (size_t i = 0; i < part.line.size(); i += 2) def.solution.push_back(Rounded(part.line[i]));
    if (def.solution.back() != Rounded(part.line.back()))
        def.solution.push_back(Rounded(part.line.back()));
    // Room for the band's allowance, and always for a steady wobble, slow or at a hand's pace.
    // Where a line runs back close beside itself the wobble's crossing events vary with the
    // smallest change of the finger's path, so they get half as many again.
    int wobbleVertices = 0, wobbleCrossings = 0;
    for (const auto& stroke : WobblyStrokes(def.solution, id)) {
        StrokeCount kept = CountStroke(stroke);
        wobbleVertices = std::max(wobbleVertices, kept.vertices);
        wobbleCrossings = std::max(wobbleCrossings, kept.crossings);
    }
    def.maxVertices = std::ceil(std::max(band.vertexFactor * (part.length / 0.05f + 2),
                                         kWobbleVertexRoom * float(wobbleVertices)));
    // A part that looks nearly straight is solved by the straight line between its ends, the
    // guess a player makes first.
    const bool straightish = NearlyStraight(def.solution);
    if (straightish)
        def.hitRadius = std::max(def.hitRadius,
                                 std::min(ChordOffset(def.solution) + kGuessMargin, kWidestGuess));
    def.maxCrossings =
        float(std::max(CrossingEventsByHand(part.line), (3 * wobbleCrossings + 1) / 2) +
              band.extraCrossings);

    Bounds b;
    for (const auto& s : def.unfinished) AddShapeBounds(b, s);
    for (Vec2 p : part.line) b.Add(p);
    b.x0 = std::max(b.x0 - kStartMargin, -2.75f), b.x1 = std::min(b.x1 + kStartMargin, 2.75f);
    b.y0 = std::max(b.y0 - kStartMargin, -2.9f), b.y1 = std::min(b.y1 + kStartMargin, 3.5f);
    engine::Rect box{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    def.startZones.push_back({Vorlicket::ZoneDef::Kind::Box,
                              {box.x + box.w / 2, box.y + box.h / 2},
                              {box.w, box.h},
                              0,
                              {}});

    // The wrong strokes a player might try: lines through the picture, a scribble over it, the
    // other parts of the figure. No-draw zones go where they block the ones that would solve,
    // well clear of the missing line itself.
    std::vector<std::vector<Vec2>> wrong;
    for (const auto& w : WrongStrokes(box, def.maxVertices)) wrong.push_back(w.line);
    for (size_t i = 0; i < figure.parts.size(); ++i)
        if (i != partIndex) wrong.push_back(figure.parts[i].line);
    // Whether `line` passes enough targets, each within the hit radius plus `slack`.
    auto hitsEnough = [&](const std::vector<Vec2>& line, float slack) {
        int hits = 0;
        for (Vec2 t : def.targets) hits += DistanceToLine(t, line) <= def.hitRadius + slack ? 1 : 0;
        return float(hits) >= def.required;
    };
    // Judged generously, so a wrong stroke that might solve in play counts as solving.
    auto solves = [&](const std::vector<Vec2>& line) { return hitsEnough(line, 0.03f); };
    Vec2 first = part.line.front(), last = part.line.back(),
         middle = Along(part.line, part.length / 2);
    for (int attempt = 0; attempt < 10; ++attempt) {
        def.noDrawZones.clear();
        std::vector<const std::vector<Vec2>*> open;
        for (const auto& w : wrong)
            if (solves(w)) open.push_back(&w);
        float clearance = std::max(def.hitRadius, 0.3f) + kZoneRadius + 0.12f;
        std::vector<Vec2> candidates;
        for (float y = box.y + 0.15f; y <= box.y + box.h - 0.15f; y += 0.1f)
            for (float x = box.x + 0.15f; x <= box.x + box.w - 0.15f; x += 0.1f)
                if (DistanceToLine({x, y}, part.line) >= clearance) candidates.push_back({x, y});
        auto blocks = [&](Vec2 c, const std::vector<Vec2>& line) {
            return DistanceToLine(c, line) <= kZoneRadius - 0.06f;
        };
        int budget = band.noDrawZones + 6;
        while (!open.empty() && int(def.noDrawZones.size()) < budget) {
            const Vec2* best = nullptr;
            size_t bestCount = 0;
            float bestScore = 1e9f;
            for (const Vec2& c : candidates) {
                size_t n = size_t(std::count_if(open.begin(), open.end(),
                                                [&](auto* w) { return blocks(c, *w); }));
                float score =
                    DistanceToSegment(c, first, last) + 0.5f * engine::Distance(c, middle);
                if (n > bestCount || (n == bestCount && n > 0 && score < bestScore))
                    best = &c, bestCount = n, bestScore = score;
            }
            if (!best) break;
            def.noDrawZones.push_back(
                {Vorlicket::ZoneDef::Kind::Circle, *best, {}, kZoneRadius, {}});
            std::erase_if(open, [&](auto* w) { return blocks(*best, *w); });
        }
        if (unfair)
            *unfair = open.empty() ? ""
                                   : "a wrong stroke (a line through the picture, a scribble or "
                                     "another part) still solves it";
        if (open.empty()) break;
        if (straightish) break;  // tighter targets would fail the straight guess
        def.hitRadius = std::max(0.18f, def.hitRadius * 0.92f);  // tighter targets, and try again
    }
    // Harder bands get their share of zones even where no wrong stroke needed one: on the
    // shortcut between the part's ends and near its middle.
    std::vector<std::pair<float, Vec2>> extra;
    float clearance = std::max(def.hitRadius, 0.3f) + kZoneRadius + 0.12f;
    for (float y = box.y + 0.3f; y <= box.y + box.h - 0.3f; y += 0.2f)
        for (float x = box.x + 0.3f; x <= box.x + box.w - 0.3f; x += 0.2f)
            if (DistanceToLine({x, y}, part.line) >= clearance)
                extra.push_back({DistanceToSegment({x, y}, first, last) +
                                     0.5f * engine::Distance({x, y}, middle),
                                 {x, y}});
    std::stable_sort(extra.begin(), extra.end(),
                     [](const auto& a, const auto& c) { return a.first < c.first; });
    for (const auto& [score, p] : extra) {
        if (int(def.noDrawZones.size()) >= band.noDrawZones) break;
        bool spaced = true;
        for (const auto& z : def.noDrawZones)
            spaced = spaced && engine::Distance(z.centre, p) > 0.7f;
        if (spaced)
            def.noDrawZones.push_back({Vorlicket::ZoneDef::Kind::Circle, p, {}, kZoneRadius, {}});
    }

    // The straight guess is judged strictly: each target well inside its radius of the line.
    if (unfair && unfair->empty() && straightish && !hitsEnough({first, last}, -0.03f))
        *unfair =
            "the straight line between its ends does not solve it, yet it looks nearly "
            "straight";
    if (unfair && unfair->empty()) *unfair = FixPicture(def);
    return def;
}

std::string LevelJson(const Vorlicket::LevelDef& def) {
    ordered_json j;
    j["id"] = def.id;
    j["name"] = def.name;
    j["checker"] = {{"required", def.required},
                    {"maxVertices", def.maxVertices},
                    {"maxCrossings", def.maxCrossings},
                    {"hitRadius", std::stod(Num(def.hitRadius))}};
    auto shapes = [](const std::vector<Vorlicket::ShapeDef>& list) {
        ordered_json a = ordered_json::array();
        for (const auto& s : list) a.push_back(ShapeJson(s));
        return a;
    };
    j["unfinished"] = shapes(def.unfinished);
    j["missing"] = shapes(def.missing);
    j["disappear"] = shapes(def.disappear);
    j["targets"] = ordered_json::array();
    for (Vec2 t : def.targets) j["targets"].push_back(Pt(t));
    auto zones = [](const std::vector<Vorlicket::ZoneDef>& list) {
        ordered_json a = ordered_json::array();
        for (const auto& z : list) {
            if (z.kind == Vorlicket::ZoneDef::Kind::Box)
                a.push_back({{"box",
                              {std::stod(Num(z.centre.x)), std::stod(Num(z.centre.y)),
                               std::stod(Num(z.size.x)), std::stod(Num(z.size.y))}}});
            else if (z.kind == Vorlicket::ZoneDef::Kind::Circle)
                a.push_back({{"circle",
                              {std::stod(Num(z.centre.x)), std::stod(Num(z.centre.y)),
                               std::stod(Num(z.radius))}}});
        }
        return a;
    };
    j["startZones"] = zones(def.startZones);
    j["noDrawZones"] = zones(def.noDrawZones);
    j["solution"] = ordered_json::array();
    for (Vec2 p : def.solution) j["solution"].push_back(Pt(p));
    return j.dump(1) + "\n";
}

}  // namespace leveltool
