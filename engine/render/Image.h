#pragma once
// Image: a coloured (optionally rounded, outlined) rectangle, or a picture (a PNG file, or one
// made at run time) stretched over the object's rectangle and tinted by the colour. Catches the
// pointer unless raycastTarget is off.
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Graphic.h"
#include "engine/render/ImageCache.h"

namespace engine {

class Image : public Behaviour<Image, Graphic> {
public:
    Color color{1, 1, 1, 1};       // fill, or the tint of the sprite
    std::string sprite;            // path of a PNG file, read once per run; "" for a plain fill
    bool preserveAspect = false;   // fit the sprite inside the rectangle instead of stretching
    float cornerRadius = 0;        // layout units
    std::optional<Color> outline;  // none: no outline
    float outlineWidth = 2;        // layout units, drawn inside the rectangle
    // Pixels made at run time (engine/render/ImageDecode.h), shown in place of sprite when set;
    // shared and read-only, so copies of the image share it.
    std::shared_ptr<const CachedImage> picture;

    void DrawUi(cairo_t* cr, Color tint) const override;
    void AddLook(LookHash& key) const override;
    Rect InkBox() const override;  // nothing when see-through without an outline
    // Square corners and no outline: a picture pasted or a rectangle filled.
    bool PastesPixels() const override {
        return cornerRadius <= 0 && !(outline && outlineWidth > 0);
    }

private:
    mutable TintedImage image_;
};

}  // namespace engine
