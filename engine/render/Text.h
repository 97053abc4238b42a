#pragma once
// Text: a UTF-8 label in the system font (DejaVu Sans), laid out in its object's rectangle:
// aligned, wrapped at spaces when it is wider, or shrunk until it fits when asked.
#include <string>

#include "engine/render/Graphic.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Text : public Behaviour<Text, Graphic> {
public:
    Text() { raycastTarget = false; }  // labels let the pointer through to what lies beneath

    std::string text;
    float fontSize = 24;  // layout units
    Color color{0, 0, 0, 1};
    bool bold = false;
    HorizontalAlign alignment = HorizontalAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = true;           // break lines to the rectangle's width
    bool shrinkToFit = false;   // lower the size (to minFontSize at least) until it fits
    float minFontSize = 8;      // layout units
    float lineSpacing = 1;      // multiple of the font's line height
    bool balanceLines = false;  // wrapped lines of even width: no word alone on the last line

    TextStyle Style() const;
    // The layout for the current text and rectangle; transient: do not store.
    const TextLayout& Layout() const;

    void DrawUi(cairo_t* cr, Color tint) const override;
    void AddLook(LookHash& key) const override;
    Rect InkBox() const override;  // every glyph, inside the rectangle or past it

private:
    mutable TextLayoutCache layout_;
};

}  // namespace engine
