/*
 * Resolves a level number to a template and its solution stroke, passing lookup and loading errors
 * on as failures, and formats strokes as script text.
 */
#include "tools/leveltool/Solutions.h"

#include <sstream>

#include "game/LevelCatalogue.h"
#include "game/LevelTemplates.h"

namespace leveltool {

engine::Result<LevelSolution> SolutionForLevel(const Vorlicket::LevelCatalogue& catalogue,
                                               Vorlicket::LevelTemplates& templates, int level) {
    auto lookup = Vorlicket::TemplateIdForLevel(catalogue, level, 0);
    if (!lookup.templateId) return engine::Fail(lookup.error);
    const int id = *lookup.templateId;
    std::string error;
    auto def = templates.Def(id, error);
    if (!def) return engine::Fail(error);
    // A single point makes no line to follow, so it fails like an empty solution.
    if (def->solution.size() < 2) return engine::Fail(templates.FileOf(id) + ": has no solution");
    return LevelSolution{id, def->solution};
}

std::string StrokeScriptLine(const std::vector<engine::Vec2>& stroke) {
    std::ostringstream line;
    line << "stroke";
    // Points (1, 2.5) and (0, 3) give "stroke  1 2.5  0 3".
    for (auto p : stroke) line << "  " << p.x << " " << p.y;
    line << "\n";
    return line.str();
}

}  // namespace leveltool
