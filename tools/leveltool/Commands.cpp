/*
 * Draws preview sheets for figure files, so that each part can be judged as a gap in its picture.
 * The palette and difficulty table are loaded first, since figures need the one and levels the
 * other. Each figure then becomes one level per part, and those levels become the cells of one
 * PNG. Printed paths go to standard output, warnings and errors to standard error.
 */
#include "tools/leveltool/Commands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "tools/leveltool/Figure.h"
#include "tools/leveltool/Generate.h"
#include "tools/leveltool/Thumbnails.h"

namespace leveltool {

namespace fs = std::filesystem;

int BadInput(const std::string& why) {
    std::cerr << "leveltool: " << why << "\n";
    return 2;
}

engine::Result<Authoring> LoadAuthoring(const Paths& paths) {
    engine::Result<Palette> palette = LoadPalette(paths.authoring + "/palette.json");
    if (!palette) return engine::Fail(palette.error());
    engine::Result<Difficulty> difficulty = LoadDifficulty(paths.authoring + "/difficulty.json");
    if (!difficulty) return engine::Fail(difficulty.error());
    return Authoring{std::move(palette).value(), std::move(difficulty).value()};
}

int Preview(const Paths& paths, const std::vector<std::string>& figureFiles,
            const std::string& outDir) {
    engine::Result<Authoring> authoring = LoadAuthoring(paths);
    if (!authoring) return BadInput(authoring.error());
    const Palette& palette = authoring->palette;
    const Difficulty& difficulty = authoring->difficulty;
    fs::create_directories(outDir);
    int status = 0;
    // A figure that fails to load is reported and skipped, so one bad file does not cost the
    // sheets of the others.
    for (const auto& file : figureFiles) {
        engine::Result<FigureDef> loaded = LoadFigure(file, palette);
        if (!loaded) {
            std::cerr << loaded.error() << "\n";
            status = 2;
            continue;
        }
        const FigureDef& f = *loaded;
        for (const auto& problem : PartProblems(f)) {
            std::cerr << "warning: " << problem << "\n";
            // The max keeps a 2 from an earlier unreadable figure from being lowered by a mere
            // warning.
            status = std::max(status, 1);
        }
        std::vector<Vorlicket::LevelDef> levels;
        for (size_t i = 0; i < f.parts.size(); ++i) {
            std::string unfair;
            auto def = MakeLevel(f, i, 1, difficulty.ForId(200), &unfair);
            if (!unfair.empty()) {
                std::cerr << "warning: " << f.name << ": part '" << f.parts[i].name
                          << "': " << unfair << "\n";
                status = std::max(status, 1);
            }
            // Show where the missing line runs, thin and red.
            Vorlicket::ShapeDef guide;
            guide.path.AddPolyline(f.parts[i].line);
            guide.stroke = engine::Color::Rgb(0xe0301e);
            guide.width = 0.03f;
            // This replaces whatever MakeLevel put in the list, leaving the guide as its one
            // shape.
            def.disappear = {guide};
            levels.push_back(std::move(def));
        }
        // Cells point into levels, so levels must be complete by now: a later push_back could move
        // its elements and leave the pointers dangling. levels[0] exists because LoadFigure
        // refuses a figure without parts.
        std::vector<Cell> cells{{&levels[0], true, f.title}};
        for (size_t i = 0; i < levels.size(); ++i)
            cells.push_back(
                {&levels[i], false,
                 f.parts[i].name + " (" + std::to_string(int(PartScore(f.parts[i]))) + ")"});
        std::string png = outDir + "/" + f.name + ".png";
        if (engine::Result<void> written = WriteSheet(cells, 4, 300, png); !written) {
            std::cerr << written.error() << "\n";
            status = 1;
        } else {
            std::cout << png << "\n";
        }
    }
    return status;
}

}  // namespace leveltool
