#pragma once
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/LevelDef.h"
#include "tools/leveltool/Generate.h"
#include "tools/leveltool/Variety.h"

namespace leveltool {

struct Paths {
    std::string authoring = "tools/authoring";
    std::string content;  // the game's content folder: --content, else app::FindContentDir()
};

struct Authoring {
    Palette palette;
    Difficulty difficulty;
};

// The palette and the difficulty table of the authoring folder.
engine::Result<Authoring> LoadAuthoring(const Paths& paths);

struct Template {
    int id;
    std::string file;
    Vorlicket::LevelDef def;
};

// Every template of the content folder, by id; unreadable ones go to `problems`.
std::vector<Template> LoadTemplates(const std::string& content, std::vector<std::string>& problems);

// The figure a template shows: its name up to " without its ".
std::string FigureOf(const Vorlicket::LevelDef& def);
// The figure of each of these templates, by id ("" for an id not among them).
FigureOfId FiguresById(const std::vector<Template>& templates);

struct SheetLayout {
    int first = 0;  // only the first N templates; 0 for all
    int cellPixels = 160;
    int columns = 20;
};

// Prints why a command cannot go on ("leveltool: <why>") and returns the bad-input exit code, 2.
int BadInput(const std::string& why);

// Each returns the process exit code: 0 done, 1 a check failed, 2 bad input.
int Preview(const Paths& paths, const std::vector<std::string>& figureFiles,
            const std::string& outDir);
int Generate(const Paths& paths);
int WriteCatalogue(const Paths& paths);
int Verify(const Paths& paths, const std::string& onlyIds);
int Sheets(const Paths& paths, const std::string& outDir, const SheetLayout& layout);
int PrintSolution(const Paths& paths, int level);

}  // namespace leveltool
