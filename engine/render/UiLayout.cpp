#include "engine/render/UiLayout.h"

#include "engine/render/Graphic.h"

namespace engine {

Affine UiToPixels(const Object& o, Vec2 screen) {
    Canvas* canvas = CanvasOf(o);
    Affine m{};
    const Object* stop = canvas ? &canvas->object() : nullptr;
    for (const Object* p = &o; p && p != stop; p = p->parent()) m = p->LocalMatrix() * m;
    return canvas ? canvas->CanvasToPixels(screen) * m : m;
}

Rect ScreenRectOf(const Object& o) {
    Engine* e = o.engine();
    if (!e) return {};
    Vec2 screen = ScreenSize(*e);
    if (Canvas* canvas = CanvasOf(o)) canvas->Fit(screen);
    return draw::TransformedBounds(UiToPixels(o, screen), o.LocalRect());
}

Rect VisibleBoxOf(const Object& o, Vec2 screen) {
    Rect box{0, 0, screen.x, screen.y};
    for (const Object* p = o.parent(); p; p = p->parent())
        if (detail::ClipsChildren(*p))
            box = draw::Intersect(box,
                                  draw::TransformedBounds(UiToPixels(*p, screen), p->LocalRect()));
    return box;
}

bool IsRaycastTarget(const Object& o) {
    for (const auto& c : o.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const ScrollRect*>(c.get())) return true;
    }
    return false;
}

}  // namespace engine
