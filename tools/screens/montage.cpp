// montage OUT.png SCALE IN.png...: lays PNG pictures side by side in one row, each scaled by
// SCALE, with a thin gap between them, and writes the row as OUT.png (the README's screen strip).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: montage OUT.png SCALE IN.png...\n");
        return 2;
    }
    // atof gives 0 for text that is not a number, so the range check below catches that too;
    // written as a negated condition, it also rejects NaN.
    double scale = std::atof(argv[2]);
    if (!(scale > 0 && scale <= 4)) {
        std::fprintf(stderr, "montage: SCALE must be a number above 0 and at most 4\n");
        return 2;
    }
    std::vector<cairo_surface_t*> pictures;
    double width = 0, height = 0;
    constexpr double kGap = 12;
    int status = 0;
    for (int i = 3; i < argc; ++i) {
        cairo_surface_t* p = cairo_image_surface_create_from_png(argv[i]);
        // Cairo returns a surface object even on failure, so the status has to be asked for and
        // the object still destroyed. The remaining pictures are laid out anyway, and the exit
        // code becomes 1.
        if (cairo_surface_status(p) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "montage: %s: %s\n", argv[i],
                         cairo_status_to_string(cairo_surface_status(p)));
            cairo_surface_destroy(p);
            status = 1;
            continue;
        }
        pictures.push_back(p);
        // The gap counts from the second picture on: two pictures 100 wide at scale 0.5 need 50 +
        // 62 = 112.
        width += cairo_image_surface_get_width(p) * scale + (pictures.size() > 1 ? kGap : 0);
        height = std::max(height, cairo_image_surface_get_height(p) * scale);
    }
    if (pictures.empty()) return 1;
    cairo_surface_t* row =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(width + 0.5), int(height + 0.5));
    cairo_t* cr = cairo_create(row);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double x = 0;
    for (cairo_surface_t* p : pictures) {
        cairo_save(cr);
        // Moving before scaling keeps `x` in output pixels; save and restore stop the transforms
        // from piling up.
        cairo_translate(cr, x, 0);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, p, 0, 0);
        // Setting a source surface creates a new pattern, so the filter must be set again for each
        // picture.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
        x += cairo_image_surface_get_width(p) * scale + kGap;
        cairo_surface_destroy(p);
    }
    cairo_destroy(cr);
    if (cairo_surface_write_to_png(row, argv[1]) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "montage: %s could not be written\n", argv[1]);
        status = 1;
    }
    cairo_surface_destroy(row);
    return status;
}
