#pragma once
// SpriteRenderer: a PNG image centred on its object, pixelsPerUnit image pixels to a world unit,
// scaled and turned with the object. Hidden while disabled.
#include <string>

#include "engine/render/ImageCache.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class SpriteRenderer : public Behaviour<SpriteRenderer, WorldRenderer> {
public:
    std::string sprite;         // path of a PNG file, read once per run; "" for none
    float pixelsPerUnit = 100;  // image pixels per world unit (at scale 1)
    Color color{1, 1, 1, 1};    // tint: the colour multiplies the image, alpha fades it
    // Pixels made at run time, shown in place of sprite when set; shared and read-only, so
    // copies of the renderer share it.
    std::shared_ptr<const CachedImage> picture;

    // The world box around the drawn image; zero size at the object when there is no image.
    Rect bounds() const;
    // The image's size in world units before the object's scale; zero when there is none.
    Vec2 spriteSize() const;

    void Draw(cairo_t* cr, const Affine& worldToPixels) const override;
    std::uint64_t LookKey(const Affine& worldToPixels) const override;
    Rect PixelBounds(cairo_t* cr, const Affine& worldToPixels) const override;
    bool PastesPixels() const override { return true; }

private:
    Affine ImageToLocal(const CachedImage& image) const;
    float UnitsPerPixel() const;
    const CachedImage* Shown() const;  // the picture, else the sprite's image; nullptr for none
    mutable TintedImage image_;
};

}  // namespace engine
