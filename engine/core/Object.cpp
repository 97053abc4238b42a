/*
 * Implements the scene tree: parent links, transforms, component attachment and deep copying.
 * World matrices and stretched sizes are worked out on request by walking up through parent_ and
 * are not cached, so a changed parent field shows in its descendants at the next query. SetActive,
 * SetParent and SetAsLastSibling report to the engine when the object is in a world. Cloning has
 * two phases: CloneInto builds the copies while copied Refs queue patches in the thread's current
 * CloneContext, then Clone runs those patches.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/log/Log.h"

namespace engine {

namespace detail {
// Returns the slot itself by reference so that Clone can install its context and later restore the
// previous one. Each thread has its own slot, so Refs copied on another thread do not join this
// clone.
CloneContext*& CloneContext::Current() {
    thread_local CloneContext* current = nullptr;
    return current;
}

Engine* WorldOf(const Object* object, std::string_view call) {
    if (object && object->engine()) return object->engine();
    if (object)
        log::Error("{} on '{}' was ignored: the object is in no engine's world", call,
                   object->name);
    else
        log::Error("{} was ignored: the component is on no object", call);
    return nullptr;
}
}  // namespace detail

struct CloneState {
    detail::CloneContext context;
};

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->destroyed_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A detached tree only records the flag.
    if (!engine_) return;
    engine_->Changed();
    // Under an inactive parent nothing in the subtree is awake-and-active before or after, so
    // there is nothing to wake, enable or disable.
    if (!parent_ || parent_->activeInHierarchy()) engine_->RefreshTree(*this);
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[size_t(index)].get();
}

// Takes the first live child matching each part and does not backtrack: with two children named
// "Panel", "Panel/Button" fails if only the second holds a Button. An empty path gives nullptr,
// not this object.
Object* Object::Find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : current->children_)
            if (c->name == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(current == this ? nullptr : current);
}

int Object::SiblingIndex() const {
    if (!parent_ && !engine_) return 0;  // a detached root stands alone
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    // Also the answer when the object is not in the list, so 0 alone does not prove it comes
    // first.
    return 0;
}

void Object::SetAsLastSibling() {
    if (!parent_ && !detail::WorldOf(this, "SetAsLastSibling")) return;
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    // Holds a reference across the erase, which may drop the last owner of this object.
    auto self = *it;
    list.erase(it);
    list.push_back(std::move(self));
    if (engine_) engine_->Changed();
}

// Offset from the parent's origin (its pivot) to the anchor. For a 200 by 100 parent with pivot
// (0.5, 0.5), anchor (1, 0) gives (100, -50).
static Vec2 AnchorPoint(const Object* parent, Vec2 anchor) {
    if (!parent) return {};
    return (anchor - parent->pivot) * parent->RectSize();
}

Vec2 Object::RectSize() const {
    if (!stretch.x && !stretch.y) return size;
    // Without a parent the outer size is 0, so a stretched root keeps just its own non-negative
    // size. With size.x -40, a parent 300 wide gives 260 and one 30 wide gives 0.
    Vec2 outer = parent_ ? parent_->RectSize() : Vec2{};
    auto follow = [](bool on, float own, float parent) {
        return on ? std::max(0.0f, parent + own) : own;
    };
    return {follow(stretch.x, size.x, outer.x), follow(stretch.y, size.y, outer.y)};
}

Affine Object::LocalMatrix() const {
    Vec2 t = localPosition.xy() + AnchorPoint(parent_, anchor);
    return Affine::Trs({t.x, t.y, localPosition.z}, localRotation, localScale.xy());
}

Affine Object::WorldMatrix() const {
    return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Object::position() const {
    Affine m = WorldMatrix();
    return {m.tx, m.ty, m.tz};
}

void Object::SetPosition(Vec3 world) {
    Affine parentWorld = parent_ ? parent_->WorldMatrix() : Affine{};
    // Undoes LocalMatrix: into the parent's space first, then minus the anchor offset that
    // LocalMatrix adds. Depth is only shifted by the parent's, not scaled.
    Vec2 local = parentWorld.Inverse().Apply(world.xy()) - AnchorPoint(parent_, anchor);
    localPosition = {local.x, local.y, world.z - parentWorld.tz};
}

Vec2 Object::lossyScale() const {
    Affine m = WorldMatrix();
    // These are lengths of the matrix axes, so they are never negative and mirroring is lost.
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

void Object::SetParent(Object* newParent, bool keepWorldPlacement) {
    if (newParent == parent_ || newParent == this) return;
    // A cycle would make each walk up parent_ endless.
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) {
            log::Error("Cannot parent '{}' under its own descendant '{}'", name, newParent->name);
            return;
        }
    // Its components, routines and delayed calls are the engine's to run; they cannot follow it
    // out of the world or into another one.
    if (engine_ && newParent && newParent->engine_ != engine_) {
        log::Error("Cannot parent '{}' under '{}': it would leave its engine's world", name,
                   newParent->name);
        return;
    }
    // Must be read before relinking, since it depends on the old parent.
    Affine world = WorldMatrix();
    // Keeps the object alive between leaving the old list and joining the new one. A detached
    // child given no parent joins no list, so it then survives only if someone else holds it.
    auto self = shared_from_this();
    // For a detached root children_ merely gives the reference something to bind to; the check
    // below keeps it untouched.
    auto& oldList = parent_ ? parent_->children_ : (engine_ ? engine_->roots_ : children_);
    if (parent_ || engine_) {
        auto it = std::find(oldList.begin(), oldList.end(), self);
        if (it != oldList.end()) oldList.erase(it);
    }
    Engine* oldEngine = engine_;
    parent_ = newParent;
    Engine* newEngine = newParent ? newParent->engine_ : oldEngine;
    if (newParent)
        newParent->children_.push_back(self);
    else if (newEngine)
        newEngine->roots_.push_back(self);

    if (keepWorldPlacement) {
        Affine local = (newParent ? newParent->WorldMatrix() : Affine{}).Inverse() * world;
        float sx = std::sqrt(local.a * local.a + local.b * local.b);
        // The determinant is the product of both scales, so dividing by sx yields y with its sign.
        // Scale (-1, 1) at 0 degrees comes back as (1, -1) at 180, the same placement. Skew from
        // an unevenly scaled parent cannot be kept.
        float det = local.a * local.d - local.b * local.c;
        Vec2 t = Vec2{local.tx, local.ty} - AnchorPoint(parent_, anchor);
        localPosition = {t.x, t.y, local.tz};
        localRotation = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
        localScale = {sx, sx != 0 ? det / sx : 0, localScale.z};
    }
    // Given the check above, this happens only when a detached tree enters a world; the whole
    // subtree must then learn its engine.
    if (newEngine != oldEngine) {
        std::vector<Object*> stack{this};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            o->engine_ = newEngine;
            for (auto& c : o->children_) stack.push_back(c.get());
        }
    }
    // Comes last, when links, placement and engine_ are settled for the whole subtree.
    if (newEngine) {
        newEngine->Changed();
        Engine::WakeBatch batch(*newEngine);
        newEngine->RefreshTree(*this);
    }
}

void Object::Attach(std::shared_ptr<Component> c) {
    // Set before the engine is told, so the component can already reach its object.
    c->object_ = this;
    components_.push_back(c);
    if (engine_) engine_->OnComponentAdded(*c);
}

// Links components and children directly instead of through Attach or SetParent, so no engine is
// notified and engine_ stays null. Destroy, scene-keeping and hidden flags keep their defaults.
std::shared_ptr<Object> Object::CloneInto(CloneState& state) const {
    auto copy = Object::Create(name);
    copy->tag = tag;
    copy->layer = layer;
    copy->localPosition = localPosition;
    copy->localRotation = localRotation;
    copy->localScale = localScale;
    copy->size = size;
    copy->pivot = pivot;
    copy->anchor = anchor;
    copy->stretch = stretch;
    copy->activeSelf_ = activeSelf_;
    state.context.copies[weak_from_this()] = {this, copy};
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        auto cc = c->CloneComponent();
        state.context.copies[c] = {c.get(), cc};
        cc->object_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (auto& child : children_) {
        if (child->destroyed_) continue;
        auto cc = child->CloneInto(state);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

std::shared_ptr<Object> Object::Clone() const {
    CloneState state;
    auto*& current = detail::CloneContext::Current();
    auto* previous = current;
    current = &state.context;
    std::shared_ptr<Object> copy;
    try {
        copy = CloneInto(state);
    } catch (...) {
        // The context is a local of this call; leaving the slot aimed at it would dangle.
        current = previous;
        throw;
    }
    current = previous;
    // Waits for the full tree because a Ref in the first child may point at the second, which has
    // no entry until it is copied. Refs to targets outside the tree stay as they are.
    for (auto& patch : state.context.patches) patch();
    return copy;
}

}  // namespace engine
