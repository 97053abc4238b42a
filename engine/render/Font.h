#pragma once
// Font: the system's DejaVu Sans (regular or bold) through Cairo, with glyph metrics per unit of
// font size. Advances are unhinted, so a layout measured once scales to any size.
#include <cairo.h>

#include <unordered_map>

namespace engine {

class Font {
public:
    struct Glyph {
        unsigned long index = 0;  // glyph in the face (0: the face has none for it)
        float advance = 0;        // per unit of font size
    };

    // The shared face for the run, made on first use. Shared by every engine of the process: it
    // only looks up the installed font, so nothing in it needs resetting (see Engine.h).
    static const Font& Get(bool bold);

    explicit Font(bool bold);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    cairo_font_face_t* face() const { return face_; }
    float ascent() const { return ascent_; }    // per unit of font size
    float descent() const { return descent_; }  // per unit of font size
    Glyph GlyphOf(char32_t codePoint) const;    // remembered after the first look-up

private:
    cairo_font_face_t* face_ = nullptr;
    cairo_scaled_font_t* reference_ = nullptr;  // at kReferenceSize, unhinted
    float ascent_ = 0.9f;
    float descent_ = 0.25f;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace engine
