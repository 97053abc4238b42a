#pragma once
// Renderer: draws one frame in a single Cairo pass: the main camera's background (white without
// a camera), the world's renderers through the camera by sortingOrder then scene order, and
// then the canvases by sortingOrder. Keeps its work lists between frames.
//
// It keeps a record of what it drew last (each item's key and pixel box) and redraws only where
// something changed: the boxes of items that changed, appeared, went or moved in the order are
// cleared and drawn again with everything that reaches into them, in order. A frame in which
// nothing changed draws nothing and leaves the target's pixels as they were.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Surface.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class WorldRenderer;

// Whole pixels of the target, x and y from its top-left corner.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// What a Render call changed in its target.
struct FrameChange {
    bool changed = false;         // false: the target already held this frame's picture
    bool whole = false;           // the whole target was drawn
    std::vector<PixelBox> boxes;  // the pixels drawn; one box of the whole target when whole
};

class Renderer {
public:
    enum class Redraw {
        Changes,    // only what changed since the last call on the same target
        Everything  // the whole picture, as if nothing had been drawn before
    };

    // Draws the engine's current state into target, resized first to the engine's screen if
    // it differs. Lays out each canvas for that screen.
    FrameChange Render(const Engine& engine, Surface& target, Redraw redraw = Redraw::Changes);

private:
    struct Item {
        const void* who = nullptr;  // the component drawn
        std::uint64_t key = 0;      // everything that decides its pixels
        Rect bounds;                // pixels it can touch (measured only when needed)
        bool pastes = false;        // a clip through it leaves its pixels exact
        const WorldRenderer* world = nullptr;
        const Graphic* graphic = nullptr;
        Affine toPixels;  // a graphic's local space to pixels
        Rect clip;        // whole pixels a graphic is drawn in
        Color tint{1, 1, 1, 1};
    };

    void ListWorld(const Engine& engine, const Camera& camera);
    void ListCanvas(Canvas& canvas, Vec2 screen);
    // Sets item.bounds: whole pixels on the screen, with a pixel of antialiasing around.
    void Measure(Item& item, cairo_t* cr, Vec2 screen) const;
    std::vector<PixelBox> Damage(cairo_t* cr, Vec2 screen);
    // Grows boxes until none cuts through an item that is not pasted.
    void TakeInWhole(std::vector<PixelBox>& boxes) const;
    void DrawBox(cairo_t* cr, PixelBox box, Color background) const;

    std::vector<WorldRenderer*> world_;
    std::vector<Canvas*> canvases_;
    Affine worldToPixels_;

    std::vector<Item> items_;  // this frame's
    std::vector<Item> last_;   // the last frame's, as drawn
    std::unordered_map<const void*, std::size_t> lastIndex_;
    std::vector<char> lastSeen_;
    bool haveLast_ = false;
    std::uint64_t lastTarget_ = 0;  // the target's serial the record belongs to
    Color lastBackground_;
};

}  // namespace engine
