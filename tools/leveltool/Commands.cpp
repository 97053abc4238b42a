#include "tools/leveltool/Commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/leveltool/Figure.h"
#include "tools/leveltool/Generate.h"
#include "tools/leveltool/Thumbnails.h"

namespace leveltool {

namespace fs = std::filesystem;

namespace {
bool LoadAuthoring(const Paths& paths, Palette& palette, Difficulty& difficulty) {
    std::string error;
    palette = LoadPalette(paths.authoring + "/palette.json", error);
    if (error.empty()) difficulty = LoadDifficulty(paths.authoring + "/difficulty.json", error);
    if (!error.empty()) std::cerr << "leveltool: " << error << "\n";
    return error.empty();
}
}  // namespace

int Preview(const Paths& paths, const std::vector<std::string>& figureFiles,
            const std::string& outDir) {
    Palette palette;
    Difficulty difficulty;
    if (!LoadAuthoring(paths, palette, difficulty)) return 2;
    fs::create_directories(outDir);
    int status = 0;
    for (const auto& file : figureFiles) {
        auto loaded = LoadFigure(file, palette);
        if (!loaded.figure) {
            std::cerr << loaded.error << "\n";
            status = 2;
            continue;
        }
        const FigureDef& f = *loaded.figure;
        for (const auto& problem : PartProblems(f)) {
            std::cerr << "warning: " << problem << "\n";
            status = std::max(status, 1);
        }
        std::vector<Vorlicket::LevelDef> levels;
        for (size_t i = 0; i < f.parts.size(); ++i) {
            auto def = MakeLevel(f, i, 1, difficulty.ForId(200));
            // Show where the missing line runs, thin and red.
            Vorlicket::ShapeDef guide;
            guide.path.AddPolyline(f.parts[i].line);
            guide.stroke = engine::Color::Rgb(0xe0301e);
            guide.width = 0.03f;
            def.disappear = {guide};
            levels.push_back(std::move(def));
        }
        std::vector<Cell> cells{{&levels[0], true, f.title}};
        for (size_t i = 0; i < levels.size(); ++i)
            cells.push_back(
                {&levels[i], false,
                 f.parts[i].name + " (" + std::to_string(int(PartScore(f.parts[i]))) + ")"});
        std::string png = outDir + "/" + f.name + ".png";
        if (auto err = WriteSheet(cells, 4, 300, png); !err.empty()) {
            std::cerr << err << "\n";
            status = 1;
        } else {
            std::cout << png << "\n";
        }
    }
    return status;
}

}  // namespace leveltool
