// leveltool generate, catalogue, solution: writing the catalogue from the authoring data.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <random>

#include "engine/device/Random.h"
#include "game/LevelCatalogue.h"
#include "game/LevelTemplates.h"
#include "game/SceneSettings.h"
#include "tools/leveltool/Commands.h"
#include "tools/leveltool/Figure.h"
#include "tools/leveltool/Generate.h"
#include "tools/leveltool/Solutions.h"
#include "tools/leveltool/Variety.h"

namespace leveltool {

namespace fs = std::filesystem;

namespace {
constexpr int kListLength = 350;       // indexRandom and the group source lists
constexpr int kTemplatesNeeded = 353;  // lstRdType1/2 name ids 4 to 353
constexpr float kMinHitRadius = 0.1f;  // world units
constexpr float kReusePenalty = 1.5f;  // score a figure's part gains for each time it was shown

bool WriteText(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}
}  // namespace

int Generate(const Paths& paths) {
    engine::Result<Authoring> authoring = LoadAuthoring(paths);
    if (!authoring) return BadInput(authoring.error());
    const Palette& palette = authoring->palette;
    const Difficulty& difficulty = authoring->difficulty;
    std::vector<std::string> errors;
    auto figures = LoadFigures(paths.authoring + "/figures", palette, errors);
    for (const auto& e : errors) std::cerr << e << "\n";
    if (!errors.empty()) return 1;
    // A part that breaks an authoring rule is left out, with a warning; the rest of its figure
    // stays.
    size_t dropped = 0;
    for (auto& f : figures) {
        auto problems = PartProblems(f);
        for (const auto& p : problems) std::cerr << "warning: left out: " << p << "\n";
        std::erase_if(f.parts, [&](const PartDef& part) {
            bool bad = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
                return p.rfind(f.name + ": part '" + part.name + "':", 0) == 0;
            });
            dropped += bad ? 1 : 0;
            return bad;
        });
    }
    std::erase_if(figures, [](const FigureDef& f) { return f.parts.empty(); });
    // Easiest first; each id takes the easiest part whose figure no nearby level shows, a
    // figure already shown counting a little harder each time so that more figures come early.
    auto picks = RankPicks(figures, difficulty.seed);
    const auto mustDiffer = IdsThatMustDiffer(FirstBandLists(kListLength));
    std::vector<const FigureDef*> figureOfId{nullptr};
    auto clashes = [&](const FigureDef* figure, int id) {
        for (int other = std::max(1, id - kVarietyWindow + 1); other < id; ++other)
            if (figureOfId[size_t(other)] == figure) return true;
        if (auto found = mustDiffer.find(id); found != mustDiffer.end())
            for (int other : found->second)
                if (figureOfId[size_t(other)] == figure) return true;
        return false;
    };
    fs::path dir = fs::path(paths.content) / "Level";
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".json") fs::remove(entry.path());
    std::vector<bool> used(picks.size(), false);
    std::map<const FigureDef*, int> shown;
    std::vector<size_t> order(picks.size());
    std::vector<float> cost(picks.size());
    int id = 0;
    for (bool any = true; any;) {
        any = false;
        std::iota(order.begin(), order.end(), size_t(0));
        for (size_t i = 0; i < picks.size(); ++i)
            cost[i] = picks[i].score + kReusePenalty * float(shown[picks[i].figure]);
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return cost[a] < cost[b]; });
        // Where every part left clashes, the easiest of them is taken all the same.
        for (bool strict : {true, false}) {
            for (size_t i : order) {
                if (any) break;
                const Pick& pick = picks[i];
                if (used[i] || (strict && clashes(pick.figure, id + 1))) continue;
                used[i] = true;
                std::string unfair;
                auto def =
                    MakeLevel(*pick.figure, pick.part, id + 1, difficulty.ForId(id + 1), &unfair);
                // A part whose targets would need a hit radius tighter than a fingertip can
                // manage, that a wrong stroke would still solve, or that is unfair to guess is
                // left out rather than shipped.
                if (unfair.empty() && def.hitRadius < kMinHitRadius)
                    unfair = "its targets need a hit radius of " + std::to_string(def.hitRadius);
                if (!unfair.empty()) {
                    std::cerr << "warning: left out: " << pick.figure->name << ": part '"
                              << pick.figure->parts[pick.part].name << "': " << unfair << "\n";
                    ++dropped;
                    continue;
                }
                ++id;
                figureOfId.push_back(pick.figure);
                ++shown[pick.figure];
                any = true;
                std::string file = (dir / ("level" + std::to_string(id) + ".json")).string();
                if (!WriteText(file, LevelJson(def))) {
                    std::cerr << file << ": cannot be written\n";
                    return 2;
                }
            }
            if (any) break;
        }
    }
    std::cout << "wrote " << id << " level templates from " << figures.size() << " figures ("
              << dropped << " parts left out)\n";
    if (id < kTemplatesNeeded) {
        std::cerr << "leveltool: the catalogue needs " << kTemplatesNeeded << " templates\n";
        return 1;
    }
    return 0;
}

int WriteCatalogue(const Paths& paths) {
    engine::Result<Difficulty> loaded = LoadDifficulty(paths.authoring + "/difficulty.json");
    if (!loaded) return BadInput(loaded.error());
    const Difficulty& difficulty = *loaded;
    std::vector<std::string> problems;
    auto templates = LoadTemplates(paths.content, problems);
    for (const auto& p : problems) std::cerr << p << "\n";
    const FigureOfId figureOf = FiguresById(templates);
    if (!problems.empty() || int(templates.size()) < kTemplatesNeeded)
        return BadInput("catalogue: needs " + std::to_string(kTemplatesNeeded) +
                        " readable templates in " + paths.content + "/Level; run generate first");
    std::mt19937 rng(difficulty.seed);
    auto random = [&](int lo, int hi) { return engine::UniformInt(rng, lo, hi); };
    // indexRandom is as long as the later bands' lists must be to name every template from 4 up.
    Vorlicket::LevelCatalogue c = FirstBandLists(
        std::max(kListLength, int(templates.size()) - (kTemplatesNeeded - kListLength)));
    namespace a = Vorlicket::authoring;
    a::GenDataNew(c.indexRandom, c.lstRdType1);
    Vorlicket::ListExtenstion::Shuffle(c.lstRdType1, random);
    a::GenDataNew2(c.indexRandom, c.lstRdType2);
    Vorlicket::ListExtenstion::Shuffle(c.lstRdType2, random);
    // Each shuffled list is spread so no figure comes back within the window of any level,
    // across the joins of the bands too. lstRdType2 waits empty while lstRdType1 is spread.
    std::vector<int> second = std::move(c.lstRdType2);
    c.lstRdType2.assign(second.size(), 0);
    SpreadFigures(c.lstRdType1, c, figureOf);
    c.lstRdType2 = std::move(second);
    SpreadFigures(c.lstRdType2, c, figureOf);
    for (const auto& p : VarietyProblems(c, figureOf)) std::cerr << "warning: " << p << "\n";
    nlohmann::ordered_json lists;
    nlohmann::ordered_json lengths;
    auto add = [&](const char* name, const std::vector<int>& list) {
        lists[name] = list;
        lengths[name] = list.size();
    };
    add("indexRandom", c.indexRandom);
    add("lstRdType1", c.lstRdType1);
    add("lstRdType2", c.lstRdType2);
    add("listSLevelTeam", c.listSLevelTeam);
    add("listSquuidGame", c.listSquuidGame);
    add("listSuperLevelTeam", c.listSuperLevelTeam);
    add("listSuperHero", c.listSuperHero);
    add("listCuteLevelTeam", c.listCuteLevelTeam);
    add("listCute", c.listCute);
    std::string file = paths.content + "/catalogue.json";
    std::string record = paths.content + "/catalogue-build.json";
    nlohmann::ordered_json build{{"seed", difficulty.seed}, {"lengths", lengths}};
    if (!WriteText(file, lists.dump() + "\n") || !WriteText(record, build.dump(1) + "\n"))
        return BadInput("cannot write " + file);
    std::cout << "wrote " << file << " (seed " << difficulty.seed << ")\n";
    return 0;
}

int PrintSolution(const Paths& paths, int level) {
    Vorlicket::LevelTemplates templates(paths.content + "/Level");
    auto solution = SolutionForLevel(Vorlicket::LoadCatalogue(paths.content), templates, level);
    if (!solution) return BadInput(solution.error());
    std::cout << StrokeScriptLine(solution->stroke);
    return 0;
}

}  // namespace leveltool
