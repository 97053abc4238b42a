#pragma once
// Component: behaviour attached to an Object. The engine calls its steps:
//   Awake      once, when its object is first active in the world
//   OnEnable   each time it becomes active and enabled;  OnDisable when it stops being so
//   Start      once, before its first Update, on the first frame it is active and enabled
//   Update     every frame while active and enabled, in scene order
//   OnDestroy  once, when it (or its object) is destroyed, if it was ever woken
//   OnApplicationPause  when the application goes to the background or comes back, while live
// Every component is clonable (derive from Behaviour<Self>), so template trees can be copied.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class Object;
class Engine;
using RoutineId = std::uint64_t;  // 0 is never a routine

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // A copy keeps the enabled flag only; it starts unattached, not woken and not started.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual std::shared_ptr<Component> CloneComponent() const = 0;

    Object& object() const { return *object_; }
    // The engine of its object's world: for use while it is in one (inside the steps the engine
    // runs). The public calls below log and do nothing on a component in no world.
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Woken, enabled and its object active in the world.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; see Routine.h for when it ends. Returns its
    // id for StopRoutine (0 when it was not started or already ran to its end).
    RoutineId StartRoutine(Routine routine);
    // Ends one routine of this component; ids of other components' routines, of routines that
    // have ended, and 0 are ignored.
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Calls fn after `seconds` of scaled time, unless cancelled. Survives deactivation;
    // ends with destruction.
    void Invoke(std::string name, double seconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);  // "" cancels every delayed call of this component
    bool IsInvoking(const std::string& name) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default per-frame step only notes that this component has none, so the engine drops it
    // from its per-frame list after one call. An override must not call it.
    virtual void Update() { hasNoUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable seen, OnDisable not yet
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
    bool hasNoUpdate_ = false;  // its Update is the default one: see Update
};

// Base for concrete components: supplies the copy used when a template tree is cloned.
template <class Self, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<Self>(static_cast<const Self&>(*this));
    }
};

}  // namespace engine
