/*
 * Builds a throwaway scene from a level definition, renders it into a surface, and tiles such
 * pictures into one PNG. WriteSheet owns the sheet and works out each cell's corner, DrawCell has
 * DrawLevel render into a surface of its own and copies that over, and DrawLevel keeps no state
 * between calls, since its physics, engine and renderer are locals.
 */
#include "tools/leveltool/Thumbnails.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Camera.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "game/LevelTemplates.h"

namespace leveltool {

namespace {

void DrawCell(cairo_t* cr, double x, double y, int pixels, const Cell& cell) {
    engine::Surface surface(pixels, pixels);
    LevelView view;
    view.finished = cell.finished;
    DrawLevel(*cell.level, view, surface);
    cairo_set_source_surface(cr, cairo_get_target(surface.context()), x, y);
    cairo_paint(cr);
    // The label and border come after the picture is painted, so they lie on top of it.
    cairo_set_source_rgb(cr, 0.17, 0.23, 0.33);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, std::max(10.0, pixels / 12.0));
    cairo_move_to(cr, x + 6, y + pixels / 12.0 + 4);
    cairo_show_text(cr, cell.label.c_str());
    cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
    cairo_set_line_width(cr, 1);
    // The half-pixel offset centres the 1-wide line on pixel centres: a 200-pixel cell gets edges
    // at 0.5 and 199.5, crisp and inside the cell.
    cairo_rectangle(cr, x + 0.5, y + 0.5, pixels - 1, pixels - 1);
    cairo_stroke(cr);
}

}  // namespace

void DrawLevel(const Vorlicket::LevelDef& def, const LevelView& view, engine::Surface& into) {
    // Declared before the engine, which holds a pointer to it, so it is destroyed after the
    // engine.
    engine::PhysicsWorld physics;
    engine::Engine e;
    e.services.physics = &physics;
    e.screenWidth = into.width();
    e.screenHeight = into.height();
    engine::Object* cam = e.CreateObject("MainCamera");
    cam->tag = "MainCamera";
    cam->localPosition = {0, view.centreY, 0};
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = view.halfView;
    camera->background = engine::Color::Rgb(0xfdf6e3);
    engine::Object* level = e.Adopt(Vorlicket::BuildLevelTemplate(def, {}));
    // The template carries both pictures, so exactly one of them is switched on.
    level->Find("Finished")->SetActive(view.finished);
    level->Find("Unfinished")->SetActive(!view.finished);
    level->Find("Disappear")->SetActive(!view.finished && view.gapMarks);
    engine::Renderer renderer;
    renderer.Render(e, into);
}

engine::Result<void> WriteSheet(const std::vector<Cell>& cells, int columns, int cellPixels,
                                const std::string& file) {
    if (cells.empty()) return engine::Fail("nothing to draw");
    // Rounds up so a partly filled last row still gets space: 7 cells in 3 columns give (7 + 2) /
    // 3 = 3 rows. `columns` must be at least 1.
    int rows = (int(cells.size()) + columns - 1) / columns;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cellPixels, rows * cellPixels);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < cells.size(); ++i)
        DrawCell(cr, double(int(i) % columns * cellPixels), double(int(i) / columns * cellPixels),
                 cellPixels, cells[i]);
    cairo_destroy(cr);
    // Cairo objects carry their first error along, so a sheet that could not be created also shows
    // up in this status.
    cairo_status_t status = cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) return engine::Fail(file + ": cannot be written");
    return engine::Done();
}

}  // namespace leveltool
