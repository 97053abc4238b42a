// leveltool verify and sheet: playing and showing every template.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/core/Files.h"
#include "game/LevelDef.h"
#include "game/LevelTemplates.h"
#include "game/SceneSettings.h"
#include "tools/leveltool/Commands.h"
#include "tools/leveltool/Fairness.h"
#include "tools/leveltool/Figure.h"
#include "tools/leveltool/Generate.h"
#include "tools/leveltool/PlaySession.h"
#include "tools/leveltool/Strokes.h"
#include "tools/leveltool/Thumbnails.h"
#include "tools/leveltool/Variety.h"

namespace leveltool {

namespace fs = std::filesystem;
using engine::Vec2;

// Files that cannot be read or parsed are noted in `problems` and skipped, so the rest still load.
// A missing Level folder gives an empty result without a note, as the error code is not looked at.
std::vector<Template> LoadTemplates(const std::string& content,
                                    std::vector<std::string>& problems) {
    std::vector<Template> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(content + "/Level", ec)) {
        std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".json" || name.rfind("level", 0) != 0) continue;
        engine::Result<std::string> text = engine::ReadFile(entry.path().string());
        if (!text) {
            problems.push_back(text.error());
            continue;
        }
        auto parsed = Vorlicket::ParseLevel(*text, entry.path().string());
        if (!parsed.def) {
            problems.push_back(parsed.error);
            continue;
        }
        out.push_back({parsed.def->id, entry.path().string(), std::move(*parsed.def)});
    }
    // Directory order is unspecified. Sorting by id makes the output repeatable and gives the id
    // order that the scores in Verify and the first-N limit in Sheets depend on.
    std::sort(out.begin(), out.end(),
              [](const Template& a, const Template& b) { return a.id < b.id; });
    return out;
}

// "cat without its tail" gives "cat", so templates that lack different parts of one drawing count
// as the same figure. A name without the phrase is returned whole.
std::string FigureOf(const Vorlicket::LevelDef& def) {
    auto at = def.name.find(" without its ");
    return at == std::string::npos ? def.name : def.name.substr(0, at);
}

// The returned function outlives this call and may be copied, so it holds the map through a shared
// pointer and all copies use the same one.
FigureOfId FiguresById(const std::vector<Template>& templates) {
    auto figures = std::make_shared<std::map<int, std::string>>();
    for (const auto& t : templates) (*figures)[t.id] = FigureOf(t.def);
    return [figures](int id) {
        auto found = figures->find(id);
        return found == figures->end() ? std::string() : found->second;
    };
}

namespace {

// The bounding box of the first start zone, as lower corner and size: a circle of radius 0.5 at
// (1, 2) gives {0.5, 1.5, 1, 1}. The level must have at least one start zone.
engine::Rect StartBox(const Vorlicket::LevelDef& def) {
    const auto& z = def.startZones.front();
    if (z.kind == Vorlicket::ZoneDef::Kind::Box)
        return {z.centre.x - z.size.x / 2, z.centre.y - z.size.y / 2, z.size.x, z.size.y};
    return {z.centre.x - z.radius, z.centre.y - z.radius, 2 * z.radius, 2 * z.radius};
}

// Empty parts are dropped, so "1,,5" gives 1 and 5. Empty text gives no ids, which Verify takes to
// mean every template.
std::vector<int> ParseIds(const std::string& text) {
    std::vector<int> ids;
    std::stringstream s(text);
    for (std::string part; std::getline(s, part, ',');)
        if (!part.empty()) ids.push_back(std::stoi(part));
    return ids;
}

}  // namespace

// Gathers two kinds of finding: `problems` for the files and the catalogue as a whole, `wrong` for
// the template being played. The id filter narrows only the playing; the catalogue checks cover
// everything either way.
int Verify(const Paths& paths, const std::string& onlyIds) {
    std::vector<std::string> problems;
    auto templates = LoadTemplates(paths.content, problems);
    std::set<int> present;
    for (const auto& t : templates) present.insert(t.id);

    // The catalogue's invariants.
    if (!fs::exists(paths.content + "/catalogue.json"))
        problems.push_back("catalogue: " + paths.content + "/catalogue.json is missing");
    auto catalogue = Vorlicket::LoadCatalogue(paths.content);
    const std::pair<const char*, const std::vector<int>*> bands[] = {
        {"indexRandom", &catalogue.indexRandom},     {"lstRdType1", &catalogue.lstRdType1},
        {"lstRdType2", &catalogue.lstRdType2},       {"listSquuidGame", &catalogue.listSquuidGame},
        {"listSuperHero", &catalogue.listSuperHero}, {"listCute", &catalogue.listCute}};
    for (const auto& [name, list] : bands) {
        if (list->size() < 350)
            problems.push_back(std::string("catalogue: ") + name + " has " +
                               std::to_string(list->size()) + " entries, fewer than 350");
        for (int id : *list)
            if (!present.count(id)) {
                problems.push_back(std::string("catalogue: ") + name + " names template " +
                                   std::to_string(id) + ", which does not exist");
                // One missing id per list is enough to report; a badly outdated list would
                // otherwise flood the output.
                break;
            }
    }
    if (!present.count(1))
        problems.push_back("catalogue: template 1 (shown above level 1400) does not exist");

    // Holds pointers into `templates`, so that vector must not grow or be reordered from here on.
    std::map<std::string, std::vector<const Template*>> byFigure;
    for (const auto& t : templates) byFigure[FigureOf(t.def)].push_back(&t);
    for (const auto& p : VarietyProblems(catalogue, FiguresById(templates))) problems.push_back(p);
    // Keeps the id order of `templates`, which EasiestFirstProblems needs to find the first ids at
    // the front. Templates with no missing part have no line to score and are left out.
    std::vector<std::pair<int, float>> scores;
    for (const auto& t : templates)
        if (!t.def.missing.empty())
            scores.push_back({t.id, LineScore(Flatten(t.def.missing[0].path, 0.05f))});
    for (const auto& p : EasiestFirstProblems(scores)) problems.push_back(p);

    Vorlicket::PlaySceneContent content;
    content.settings = Vorlicket::LoadSceneSettings(paths.content);
    // A stand-alone catalogue for playing, separate from the loaded one checked above, so faults
    // in the real lists do not affect the strokes.
    content.catalogue.indexRandom.assign(350, 1);
    Vorlicket::LevelLook look;
    look.startLayer = content.settings.startLayer;
    // Held by shared pointer, so copies of `content` refer to one template store instead of
    // building their own.
    content.templates = std::make_shared<Vorlicket::LevelTemplates>(paths.content + "/Level", look);

    std::vector<int> wanted = ParseIds(onlyIds);
    int checked = 0, failed = 0;
    for (const auto& t : templates) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), t.id) == wanted.end())
            continue;
        ++checked;
        // Only entry 0 changes from one template to the next, which selects the template for the
        // sessions below; the other 349 entries stay at 1.
        content.catalogue.indexRandom[0] = t.id;
        std::vector<std::string> wrong;
        // Plays one stroke in a new session, so no earlier stroke can influence the result, and
        // notes a line only when the outcome differs from `solves`.
        auto expect = [&](const char* what, const std::vector<Vec2>& pointer, bool solves) {
            PlaySession session(content);
            if (session.Play(pointer) != solves)
                wrong.push_back(std::string(what) + (solves ? " does not solve" : " solves"));
        };
        const auto& def = t.def;
        // Fewer than two points make no stroke, and the front() and back() calls below need a
        // non-empty solution.
        if (def.solution.size() < 2) {
            wrong.push_back("has no solution to play");
        } else {
            // Seeding from the id makes a failure repeatable. The shaky hand gets a different
            // seed: template 7 uses 7 and 1007.
            auto seed = static_cast<std::uint32_t>(t.id);
            auto hand = HandDrawn(def.solution, kHandSpeed, kHandWobble, seed);
            expect("its solution, drawn by hand", hand, true);
            expect("its solution, drawn fast and shaky",
                   HandDrawn(def.solution, 0.14f, 0.07f, seed + 1000), true);
            engine::Rect box = StartBox(def);
            for (const auto& w : WrongStrokes(box, def.maxVertices))
                expect(w.what, HandDrawn(w.line, w.speed, 0, seed), false);
            // Templates of the same figure differ in the missing part, so a stroke that completes
            // one must not complete another. `t` refers into the same vector, which is why
            // comparing addresses is enough to leave out the template itself.
            for (const Template* other : byFigure[FigureOf(def)])
                if (other != &t && other->def.solution.size() >= 2)
                    expect(("the stroke of template " + std::to_string(other->id)).c_str(),
                           HandDrawn(other->def.solution, kHandSpeed, kHandWobble, seed), false);
            // A steady wobble, drawn slowly, within a finger's width of the line.
            for (float speed : {kSlowSpeed, kHandSpeed})
                expect(speed == kSlowSpeed ? "its solution, drawn slowly with a steady wobble"
                                           : "its solution, drawn with a steady wobble",
                       HandDrawn(Wobbly(def.solution), speed, 0, seed), true);
            // When the missing part is itself almost a straight line, the direct line between its
            // ends is a fair answer and has to be accepted.
            if (NearlyStraight(def.solution))
                expect("a straight line between its ends (the part is nearly straight)",
                       HandDrawn({def.solution.front(), def.solution.back()}, kHandSpeed, 0, seed),
                       true);
            for (const auto& p : ExaminePicture(def).Problems()) wrong.push_back(p);
            // Puts one point 0.4 to the left of the start box, level with the solution's first
            // point, and then follows the whole solution. Only the beginning is wrong, so this
            // tests the start rule by itself: a box with its left edge at -1 gets a start at -1.4.
            std::vector<Vec2> offStart{{box.x - 0.4f, def.solution.front().y}};
            offStart.insert(offStart.end(), def.solution.begin(), def.solution.end());
            expect("its solution started off the picture", HandDrawn(offStart, kHandSpeed, 0, seed),
                   false);
        }
        if (!wrong.empty()) {
            ++failed;
            std::cout << "template " << t.id << " (" << def.name << "): ";
            for (size_t i = 0; i < wrong.size(); ++i) std::cout << (i ? "; " : "") << wrong[i];
            std::cout << "\n";
        }
    }
    for (const auto& p : problems) std::cout << p << "\n";
    std::cout << checked << " templates played, " << failed << " failed; " << problems.size()
              << " catalogue problems\n";
    // One failed template or one catalogue problem is enough for exit code 1.
    return failed || !problems.empty() ? 1 : 0;
}

// Returns 2 when no template loads or a sheet cannot be written, 1 when both sheets are written
// but some template files were skipped, and 0 otherwise.
int Sheets(const Paths& paths, const std::string& outDir, const SheetLayout& layout) {
    std::vector<std::string> problems;
    auto templates = LoadTemplates(paths.content, problems);
    for (const auto& p : problems) std::cerr << p << "\n";
    if (templates.empty()) return 2;
    fs::create_directories(outDir);
    for (bool finished : {false, true}) {
        // The cells point into `templates`, which outlives them.
        std::vector<Cell> cells;
        // A limit of 10 takes the ten lowest ids; 0 or less takes all.
        for (const auto& t : templates)
            if (layout.first <= 0 || int(cells.size()) < layout.first)
                cells.push_back({&t.def, finished, std::to_string(t.id)});
        std::string file =
            outDir + (finished ? "/catalogue-finished.png" : "/catalogue-unfinished.png");
        // At least one column, because WriteSheet divides by the number of columns.
        if (engine::Result<void> written = WriteSheet(cells, std::max(1, layout.columns),
                                                      std::max(40, layout.cellPixels), file);
            !written) {
            std::cerr << written.error() << "\n";
            return 2;
        }
        std::cout << file << "\n";
    }
    return problems.empty() ? 0 : 1;
}

}  // namespace leveltool
