#pragma once
// Everything a scene needs to build a user interface.
#include "engine/render/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/InputField.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/Scrollbar.h"
#include "engine/render/Slider.h"
#include "engine/render/Text.h"
#include "engine/render/UiLayout.h"

namespace engine {

// A new user-interface object under `parent`: `size` layout units, at `position` from its
// anchor point in the parent, its origin at `pivot` inside it.
inline Object* UiObject(Engine& e, const char* name, Object* parent, Vec2 size, Vec3 position,
                        Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    Object* o = e.CreateObject(name, parent);
    o->size = size;
    o->localPosition = position;
    o->anchor = anchor;
    o->pivot = pivot;
    return o;
}

}  // namespace engine
