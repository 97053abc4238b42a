#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Camera.h"
#include "engine/render/Button.h"
#include "engine/render/Graphic.h"
#include "engine/render/Image.h"
#include "engine/render/UiLayout.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

namespace {
// The live world renderers in scene order, from the engine's list (no walk of the tree).
void CollectWorld(const Engine& engine, std::vector<WorldRenderer*>& out) {
    const auto& live = engine.LiveComponentsOf<WorldRenderer>();
    out.assign(live.begin(), live.end());
}

// Whole pixels, so the clip is a plain rectangle rather than a soft-edged mask.
Rect PixelAligned(Rect r) {
    float x0 = std::floor(r.x), y0 = std::floor(r.y);
    return {x0, y0, std::ceil(r.x + r.w) - x0, std::ceil(r.y + r.h) - y0};
}

bool SameRect(Rect a, Rect b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

void Renderer::Render(const Engine& engine, Surface& target) {
    // A surface is at least 1 x 1 (Surface says so once); comparing against that keeps an empty
    // screen from resizing, and warning, every frame.
    int width = std::max(1, engine.screenWidth), height = std::max(1, engine.screenHeight);
    if (target.width() != width || target.height() != height)
        target.Resize(engine.screenWidth, engine.screenHeight);
    cairo_t* cr = target.context();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    Camera* camera = Camera::Main(engine);
    draw::SetSource(cr, camera ? camera->background : Color{1, 1, 1, 1});
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (camera) DrawWorld(engine, *camera, cr);

    FitCanvases(engine, canvases_);
    for (Canvas* canvas : canvases_) DrawCanvas(*canvas, ScreenSize(engine), cr);
    cairo_restore(cr);
    cairo_surface_flush(cairo_get_target(cr));
}

void Renderer::DrawWorld(const Engine& engine, const Camera& camera, cairo_t* cr) {
    CollectWorld(engine, world_);
    std::stable_sort(world_.begin(), world_.end(),
                     [](const WorldRenderer* a, const WorldRenderer* b) {
                         return a->sortingOrder < b->sortingOrder;
                     });
    Affine worldToPixels = WorldToPixels(camera);
    for (WorldRenderer* r : world_) {
        cairo_save(cr);
        r->Draw(cr, worldToPixels);
        cairo_restore(cr);
    }
}

void Renderer::DrawCanvas(Canvas& canvas, Vec2 screen, cairo_t* cr) {
    Rect clip{0, 0, screen.x, screen.y};
    WalkCanvas(canvas, screen, [&](UiNode& node) {
        Object& o = *node.object;
        Button* button = o.GetComponent<Button>();
        if (button && !button->IsActiveAndEnabled()) button = nullptr;
        Rect local = o.LocalRect();
        if (button && button->IsPressed())
            node.toPixels =
                node.toPixels * draw::ScaleAbout({local.x + local.w / 2, local.y + local.h / 2},
                                                 button->pressedScale);
        // Graphics wholly outside their visible box are skipped; their children may still show.
        // A rectangle without size (a label that overflows its point) is always drawn.
        bool sized = local.w > 0 && local.h > 0;
        Rect seen = draw::Intersect(draw::TransformedBounds(node.toPixels, local), node.clip);
        if (sized && (seen.w <= 0 || seen.h <= 0)) return true;

        Rect wanted = PixelAligned(node.clip);
        if (!SameRect(wanted, clip)) {
            cairo_reset_clip(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, wanted.x, wanted.y, wanted.w, wanted.h);
            cairo_clip(cr);
            clip = wanted;
        }
        const Image* target = button ? o.GetComponent<Image>() : nullptr;
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g || !g->IsActiveAndEnabled()) continue;
            cairo_save(cr);
            draw::SetMatrix(cr, node.toPixels);
            g->DrawUi(cr, g == target ? button->CurrentTint() : Color{1, 1, 1, 1});
            cairo_restore(cr);
        }
        return true;
    });
    cairo_reset_clip(cr);
}

}  // namespace engine
