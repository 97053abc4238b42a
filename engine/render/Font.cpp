/*
 * Opens a font face at one reference size and divides its metrics by that size, so callers
 * multiply them by their own font size. The constructor reads ascent and descent once, while
 * GlyphOf measures characters on demand and remembers them. That cache changes inside a const
 * method without a lock, so calls on one face must not overlap between threads.
 */
#include "engine/render/Font.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {
// Metrics are read at a comfortable size and divided down, keeping them exact.
constexpr double kReferenceSize = 64;
}  // namespace

const Font& Font::Get(bool bold) {
    // The first call opens both weights, whichever was asked for.
    static const Font regular(false);
    static const Font boldFace(true);
    return bold ? boldFace : regular;
}

Font::Font(bool bold) {
    face_ = cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                       bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, kReferenceSize, kReferenceSize);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinted metrics would be rounded to whole pixels at the reference size, and that error would
    // grow with the text.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    reference_ = cairo_scaled_font_create(face_, &size, &identity, options);
    cairo_font_options_destroy(options);
    // Cairo reports failure through the object's status, not a null pointer. Returning here leaves
    // ascent_ and descent_ at their defaults.
    if (cairo_scaled_font_status(reference_) != CAIRO_STATUS_SUCCESS) {
        log::Error("The text font could not be opened: {}; text will not show",
                   cairo_status_to_string(cairo_scaled_font_status(reference_)));
        return;
    }
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(reference_, &extents);
    ascent_ = float(extents.ascent / kReferenceSize);
    descent_ = float(extents.descent / kReferenceSize);
}

Font::~Font() {
    cairo_scaled_font_destroy(reference_);
    cairo_font_face_destroy(face_);
}

Font::Glyph Font::GlyphOf(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return it->second;
    Glyph glyph;
    std::string utf8;
    utf8::Append(utf8, codePoint);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(reference_, 0, 0, utf8.data(), int(utf8.size()), &glyphs,
                                         &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
        // Only the first glyph is measured and kept. An advance of 32 at size 64 is stored as 0.5.
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(reference_, glyphs, 1, &extents);
        glyph = {glyphs[0].index, float(extents.x_advance / kReferenceSize)};
    }
    // Cairo allocated this array because the pointer went in null, so Cairo's own function must
    // free it.
    cairo_glyph_free(glyphs);
    // A failed conversion is stored too, as index 0 with no advance, and is not tried again.
    glyphs_.emplace(codePoint, glyph);
    return glyph;
}

}  // namespace engine
