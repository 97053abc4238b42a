#pragma once
// Object: a node of the scene tree with a name, tag, collision layer, active flag, transform,
// UI rectangle and components. Objects in the world are owned by the Engine (roots) or by
// their parent; detached trees (templates) are owned by whoever made them.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(std::string objectName = "Object") : name(std::move(objectName)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    // A detached object: not in any world, never woken (templates, trees built before adding).
    static std::shared_ptr<Object> Create(std::string name) {
        return std::make_shared<Object>(std::move(name));
    }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // collision layer 0..31

    // Transform, relative to the parent. Degrees counter-clockwise for rotation.
    Vec3 localPosition{};
    float localRotation = 0;
    Vec3 localScale{1, 1, 1};
    // UI rectangle: its size (layout units), the pivot inside it (0..1) where the object's
    // origin lies, and the anchor (0..1) inside the parent's rectangle that localPosition
    // is measured from. A parent of size 0 makes the anchor irrelevant.
    Vec2 size{};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchor{0.5f, 0.5f};
    // Stretching: on an axis where it is on, the rectangle follows the parent's size, and `size`
    // on that axis is what it adds to it (0: the parent's size, -40: 40 units less). Anchor,
    // pivot and localPosition place it as usual; with the anchor equal to the pivot its edges
    // keep their distances to the parent's edges.
    struct Stretch {
        bool x = false;
        bool y = false;
    } stretch;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Object* parent() const { return parent_; }
    // Moves it under newParent (nullptr: a root of its world). An object in a world stays in that
    // world: moving it under a detached object or into another engine is logged and refused.
    void SetParent(Object* newParent, bool keepWorldPlacement = true);
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Object* GetChild(int index) const;  // nullptr when out of range
    // Finds a descendant by a '/'-separated path of names ("Panel/Button").
    Object* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetAsLastSibling();  // a detached root has no siblings: logged and ignored

    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 position() const;  // world position
    void SetPosition(Vec3 world);
    Vec2 lossyScale() const;
    // The rectangle's size in layout units: `size`, with the stretched axes resolved against the
    // parent's rectangle (never below 0).
    Vec2 RectSize() const;
    // The rectangle in the object's own space (origin at the pivot).
    Rect LocalRect() const {
        Vec2 s = RectSize();
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && engine_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // The engine of the world this object is in; nullptr for a detached tree.
    Engine* engine() const { return engine_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Deep copy of this tree with its components; Refs that point inside the tree are
    // re-aimed at the copies. The copy is detached.
    std::shared_ptr<Object> Clone() const;

private:
    friend class Engine;
    friend class Component;
    void Attach(std::shared_ptr<Component> c);
    std::shared_ptr<Object> CloneInto(struct CloneState& state) const;

    Engine* engine_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
    bool keepAcrossScenes_ = false;
    bool hidden_ = false;  // made for the engine's own use: see Engine::Hide
};

template <class T>
T* Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}

}  // namespace engine
