#pragma once
// Graphic: the base of everything a canvas draws on its object's rectangle. Graphics are drawn
// in scene order, parents before children; the last drawn under the pointer is the top-most.
#include <cairo.h>

#include "engine/core/Engine.h"
#include "engine/render/LookHash.h"

namespace engine {

class Graphic : public Component {
public:
    bool raycastTarget = true;  // catches the pointer over its rectangle

    // Draws into cr, whose user space is the object's local space (layout units, y up); tint
    // multiplies the graphic's colours (a button's feedback on its target graphic).
    virtual void DrawUi(cairo_t* cr, Color tint) const = 0;

    // Adds to key everything of the graphic's own that decides what DrawUi draws; the renderer
    // adds the matrix, clip, tint and the object's rectangle itself.
    virtual void AddLook(LookHash& key) const = 0;
    // The box DrawUi can touch, in the object's local space; its rectangle unless it draws past
    // it.
    virtual Rect InkBox() const { return object().LocalRect(); }
    // Its pixels are the same drawn whole or in part under any whole-pixel clip, when drawn
    // upright (neither turned nor skewed): kept pixels pasted, or a plain rectangle filled. A
    // freshly drawn curve or text rounds its edges differently under a clip.
    virtual bool PastesPixels() const { return false; }
};

}  // namespace engine
