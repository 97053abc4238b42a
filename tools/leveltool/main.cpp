// leveltool: builds, checks and shows the level catalogue.
//   leveltool preview FIGURE.json...   a PNG per figure: whole, then each part missing
//   leveltool generate                 content/Level/level<ID>.json from the authoring data
//   leveltool catalogue                content/catalogue.json from the catalogue's authoring rules
//   leveltool verify                   plays every template through the game's checker
//   leveltool sheet                    contact sheets of every template
//   leveltool solution N               the solving stroke of level N as a script line
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app/ContentDir.h"
#include "engine/log/Log.h"
#include "tools/leveltool/Commands.h"

int main(int argc, char** argv) {
    CLI::App cli{"leveltool: builds, checks and shows the level catalogue"};
    cli.require_subcommand(1);
    leveltool::Paths paths;
    paths.content = app::FindContentDir();
    cli.add_option("--authoring", paths.authoring,
                   "Folder with palette.json, difficulty.json and figures/");
    cli.add_option(
        "--content", paths.content,
        "Folder with the game's content (Level/, catalogue.json); default: the one "
        "the game finds ($MISSINGLINE_CONTENT, else the content/ folder near leveltool)");

    std::vector<std::string> figureFiles;
    std::string out;
    auto* preview =
        cli.add_subcommand("preview", "Write a PNG per figure: whole, then each part missing");
    preview->add_option("figures", figureFiles, "Figure files")->required();
    preview->add_option("--out", out, "Folder for the PNGs")->required();

    auto* generate =
        cli.add_subcommand("generate", "Write every level template from the authoring data");
    auto* catalogue = cli.add_subcommand("catalogue", "Write the catalogue lists");
    std::string onlyIds;
    auto* verify = cli.add_subcommand(
        "verify", "Play every template: its solution solves, wrong strokes do not");
    verify->add_option("--ids", onlyIds, "Only these template ids, e.g. 1,5,9");
    auto* sheet =
        cli.add_subcommand("sheet", "Contact sheets of every template (unfinished and finished)");
    sheet->add_option("--out", out, "Folder for the PNGs")->required();
    leveltool::SheetLayout layout;
    sheet->add_option("--first", layout.first, "Only the first N templates (0: all)");
    sheet->add_option("--cell", layout.cellPixels, "Cell size in pixels");
    sheet->add_option("--columns", layout.columns, "Cells a row");
    int level = 0;
    auto* solution = cli.add_subcommand("solution", "Print the solving stroke of a level number");
    solution->add_option("level", level, "Level number")->required();

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    engine::log::SetConsoleLevel(spdlog::level::warn);
    if (*preview) return leveltool::Preview(paths, figureFiles, out);
    if (*generate) return leveltool::Generate(paths);
    if (*catalogue) return leveltool::WriteCatalogue(paths);
    if (*verify) return leveltool::Verify(paths, onlyIds);
    if (*sheet) return leveltool::Sheets(paths, out, layout);
    if (*solution) return leveltool::PrintSolution(paths, level);
    return 2;
}
