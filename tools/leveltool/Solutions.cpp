#include "tools/leveltool/Solutions.h"

#include "game/LevelCatalogue.h"
#include "game/LevelTemplates.h"

namespace leveltool {

LevelSolution SolutionForLevel(const Vorlicket::LevelCatalogue& catalogue,
                               Vorlicket::LevelTemplates& templates, int level) {
    LevelSolution out;
    auto lookup = Vorlicket::TemplateIdForLevel(catalogue, level, 0);
    if (!lookup.templateId) {
        out.error = lookup.error;
        return out;
    }
    out.templateId = *lookup.templateId;
    auto def = templates.Def(out.templateId, out.error);
    if (!def) return out;
    if (def->solution.size() < 2)
        out.error = templates.FileOf(out.templateId) + ": has no solution";
    else
        out.stroke = def->solution;
    return out;
}

}  // namespace leveltool
