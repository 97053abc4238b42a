#pragma once
// Where user-interface objects land on screen. A canvas's tree is walked in drawing order
// (parents before children, siblings in order), each object with the matrix from its local
// space (layout units, y up) to pixels and the pixel box it is visible in.
#include "engine/render/CairoDraw.h"
#include "engine/render/Canvas.h"
#include "engine/render/ScrollRect.h"

namespace engine {

struct UiNode {
    Object* object = nullptr;
    Affine toPixels;  // the object's local space to pixels (top-left origin, y down)
    Rect clip;        // pixels: the screen, narrowed by the scroll views above the object
};

// Calls enter(UiNode&) for every active object of the canvas's tree in drawing order, the canvas
// object first; enter may change node.toPixels for the node's children, and returns false to
// skip the children. Trees of other canvases inside it are left to those canvases.
// The children of a culling scroll view's content are found through an index of where they lie
// along y, so a walk costs what is in view, not the length of the list: when they are in sibling
// order top to bottom (rows of a list or grid), only the ones near the viewport are looked at.
// The index follows the engine's structure version and the content's size; a child that moves
// inside the content without any change of structure is noticed once it or a neighbour is in
// view.
template <class Enter>
void WalkCanvas(Canvas& canvas, Vec2 screenPixels, Enter&& enter);

// The matrix from o's local space to pixels through its canvas (as of the canvas's last fit);
// the plain local matrix chain when o is in no canvas.
Affine UiToPixels(const Object& o, Vec2 screenPixels);
// The pixel box of o's rectangle (x, y: its top-left corner); fits o's canvas to the screen of
// o's engine first. An empty box at the origin when o is in no world.
Rect ScreenRectOf(const Object& o);
// The pixel box o's rectangle can be seen in: the screen, narrowed by scroll views above it.
Rect VisibleBoxOf(const Object& o, Vec2 screenPixels);
// True when o catches the pointer: a live Graphic with raycastTarget, or a live scroll view.
bool IsRaycastTarget(const Object& o);

// ---- implementation ----

namespace detail {
inline bool ClipsChildren(const Object& o) {
    auto* s = o.GetComponent<ScrollRect>();
    return s && s->IsActiveAndEnabled();
}

// True when o is the content of a live scroll view that culls the content's children.
inline bool CullsChildren(const Object& o) {
    const Object* view = o.parent();
    auto* s = view ? view->GetComponent<ScrollRect>() : nullptr;
    return s && s->cullContentChildren && s->content.Get() == &o && s->IsActiveAndEnabled();
}

// The children of a culling content worth testing against the visible box `clip` (pixels): the
// index range [first, end) outside which none can be seen.
struct ChildRange {
    size_t first = 0, end = 0;
};
ChildRange CulledChildren(const Object& content, const Affine& contentToPixels, Rect clip);

template <class Enter>
void WalkNode(UiNode& node, Enter& enter) {
    if (!enter(node)) return;
    Rect childClip = node.clip;
    if (ClipsChildren(*node.object))
        childClip = draw::Intersect(
            childClip, draw::TransformedBounds(node.toPixels, node.object->LocalRect()));
    bool cull = CullsChildren(*node.object);
    const auto& children = node.object->children();
    ChildRange range{0, children.size()};
    if (cull) range = CulledChildren(*node.object, node.toPixels, childClip);
    for (size_t i = range.first; i < range.end; ++i) {
        const auto& child = children[i];
        if (!child->activeSelf() || child->IsDestroyed() || child->GetComponent<Canvas>()) continue;
        UiNode c{child.get(), node.toPixels * child->LocalMatrix(), childClip};
        if (cull) {
            Rect seen =
                draw::Intersect(draw::TransformedBounds(c.toPixels, child->LocalRect()), childClip);
            if (seen.w <= 0 || seen.h <= 0) continue;
        }
        WalkNode(c, enter);
    }
}
}  // namespace detail

template <class Enter>
void WalkCanvas(Canvas& canvas, Vec2 screen, Enter&& enter) {
    UiNode root{&canvas.object(), canvas.CanvasToPixels(screen), {0, 0, screen.x, screen.y}};
    detail::WalkNode(root, enter);
}

}  // namespace engine
