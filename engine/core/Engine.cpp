#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/Guard.h"
#include "engine/log/Log.h"

namespace engine {

struct Engine::RoutineEntry {
    Component* owner;
    std::weak_ptr<Component> life;
    Routine routine;
    RoutineId id = 0;
    bool running = false;
    bool cancelled = false;
};

struct Engine::InvokeEntry {
    Component* owner;
    std::weak_ptr<Component> life;
    std::string name;
    double due;
    std::function<void()> fn;
    bool cancelled = false;
};

struct Engine::DelayedDestroy {
    Ref<Object> target;
    double due;
};

namespace {
template <class T>
std::string TypeName(const T& polymorphic) {
    const char* mangled = typeid(polymorphic).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return out;
}

// Runs one callback of the engine's (a component's step, a routine, a delayed call, a system's
// frame hook, a scene builder). Whatever it throws, an exception or any other value, ends that
// callback only: it is logged as "<what> failed" and the frame goes on. `what` names the callback
// and is only built when something was thrown.
template <class F, class What>
void RunGuarded(F&& callback, What&& what) {
    try {
        callback();
    } catch (const std::exception& ex) {
        log::Error("{} failed: {}", what(), ex.what());
    } catch (...) {
        log::Error("{} failed: it threw something that is not an exception", what());
    }
}

// A component's callback, logged as "<step> of <type> on '<object>' failed".
template <class F>
void Guarded(Component& c, std::string_view step, F&& callback) {
    RunGuarded(std::forward<F>(callback), [&] {
        return std::string(step) + " of " + TypeName(c) + " on '" + c.object().name + "'";
    });
}
}  // namespace

namespace {
// Every engine alive, oldest first. Engines are made and dropped on the main thread only.
std::vector<Engine*>& AliveEngines() {
    static std::vector<Engine*> alive;
    return alive;
}
}  // namespace

Engine::Engine() {
    AliveEngines().push_back(this);
}

Engine::~Engine() {
    // Tear everything down while the engine still exists, so OnDestroy steps can reach it.
    auto roots = roots_;
    for (auto& r : roots) DestroyNow(*r);
    routines_.clear();
    invokes_.clear();
    sceneTemplates_.clear();
    std::erase(AliveEngines(), this);
}

Engine* Engine::Running() {
    auto& alive = AliveEngines();
    return alive.empty() ? nullptr : alive.back();
}

// ---------------------------------------------------------------- components

Engine& Component::engine() const {
    return *object_->engine_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && object_->engine_) object_->engine_->Refresh(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (routine.Done()) return 0;
    Engine* e = detail::WorldOf(object_, "StartRoutine");
    if (!e) return 0;
    if (!live_) {
        log::Warning("A routine of '{}' was not started: its object is inactive", object_->name);
        return 0;
    }
    routine.Bind(&e->time.time, &e->time.frameCount);
    const RoutineId id = ++e->lastRoutineId_;
    auto entry = std::make_unique<Engine::RoutineEntry>(
        Engine::RoutineEntry{this, weak_from_this(), std::move(routine), id});
    e->routines_.push_back(std::move(entry));
    Engine::RoutineEntry& started = *e->routines_.back();
    e->ResumeRoutine(started, *this);
    return started.cancelled ? 0 : id;
}

void Component::StopRoutine(RoutineId id) {
    if (id == 0) return;
    if (Engine* e = detail::WorldOf(object_, "StopRoutine")) e->StopRoutinesOf(this, id);
}

void Component::StopAllRoutines() {
    if (Engine* e = detail::WorldOf(object_, "StopAllRoutines")) e->StopRoutinesOf(this);
}

void Component::Invoke(std::string name, double seconds, std::function<void()> fn) {
    Engine* e = detail::WorldOf(object_, "Invoke");
    if (!e || destroyed_) return;
    e->invokes_.push_back(std::make_unique<Engine::InvokeEntry>(Engine::InvokeEntry{
        this, weak_from_this(), std::move(name), DueTime(e->time.time, seconds), std::move(fn)}));
}

void Component::CancelInvoke(const std::string& name) {
    if (Engine* e = detail::WorldOf(object_, "CancelInvoke")) e->CancelInvokesOf(this, &name);
}

bool Component::IsInvoking(const std::string& name) const {
    Engine* e = detail::WorldOf(object_, "IsInvoking");
    if (!e) return false;
    for (auto& i : e->invokes_)
        if (i->owner == this && !i->cancelled && (name.empty() || i->name == name)) return true;
    return false;
}

void Engine::OnComponentAdded(Component& c) {
    Changed();
    Refresh(c);
}

void Engine::Refresh(Component& c) {
    if (c.destroyed_) return;
    Object& o = *c.object_;
    bool objectActive = o.engine_ == this && o.activeInHierarchy();
    if (objectActive && !c.awake_) {
        if (batchDepth_ > 0) {
            wakeQueue_.emplace_back(&c);
            return;
        }
        c.awake_ = true;
        // A wake step may destroy its own object at once; the component outlives the step.
        auto keep = c.weak_from_this().lock();
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (c.destroyed_) return;
        objectActive = o.engine_ == this && o.activeInHierarchy();
    }
    bool want = objectActive && c.enabled_ && c.awake_;
    if (want && !c.live_) {
        c.live_ = true;
        Changed();
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!want && c.live_) {
        c.live_ = false;
        Changed();
        StopRoutinesOf(&c);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Engine::RefreshTree(Object& o) {
    // The subtree's components are gathered first, in scene order, into one list that keeps them
    // alive: a wake step may add, move or destroy objects, and one list is far cheaper than a
    // copy of every object's vectors. What a step adds to the tree wakes as it is added.
    std::vector<std::shared_ptr<Component>> components;
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* next = stack.back();
        stack.pop_back();
        components.insert(components.end(), next->components_.begin(), next->components_.end());
        // Below an object that is inactive itself nothing is live before or after, so there is
        // nothing to wake, enable or disable there (a hidden face of every grid cell, say).
        for (auto it = next->children_.rbegin(); it != next->children_.rend(); ++it)
            if ((*it)->activeSelf_) stack.push_back(it->get());
    }
    for (auto& c : components) Refresh(*c);
}

void Engine::EndBatch() {
    if (--batchDepth_ > 0) return;
    while (!wakeQueue_.empty()) {
        auto queue = std::move(wakeQueue_);
        wakeQueue_.clear();
        for (auto& ref : queue)
            if (Component* c = ref.Get()) Refresh(*c);
    }
}

void Engine::StopRoutinesOf(const Component* c, RoutineId only) {
    for (auto& r : routines_)
        if (r->owner == c && !r->cancelled && (only == 0 || r->id == only)) {
            r->cancelled = true;
            if (!r->running) r->routine = Routine{};
        }
}

void Engine::CancelInvokesOf(const Component* c, const std::string* name) {
    for (auto& i : invokes_)
        if (i->owner == c && (!name || name->empty() || i->name == *name)) i->cancelled = true;
}

// ---------------------------------------------------------------- objects

Object* Engine::CreateObject(std::string name, Object* parent) {
    auto o = Object::Create(std::move(name));
    o->engine_ = this;
    Object* raw = o.get();
    Changed();
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    return raw;
}

Object* Engine::Adopt(std::shared_ptr<Object> tree, Object* parent) {
    if (!tree) return nullptr;
    Object* raw = tree.get();
    std::vector<Object*> stack{raw};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->engine_ = this;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    WakeBatch batch(*this);
    Changed();
    if (parent) {
        tree->parent_ = parent;
        parent->children_.push_back(std::move(tree));
    } else {
        tree->parent_ = nullptr;
        roots_.push_back(std::move(tree));
    }
    RefreshTree(*raw);
    return raw;
}

Object* Engine::Instantiate(const Object& original, Object* parent) {
    return Adopt(original.Clone(), parent);
}

Object* Engine::Instantiate(const Object& original, Vec3 worldPosition, float rotation,
                            Object* parent) {
    WakeBatch batch(*this);
    Object* copy = Adopt(original.Clone(), parent);
    copy->SetPosition(worldPosition);
    float parentRotation = 0;
    if (parent) {
        Affine m = parent->WorldMatrix();
        parentRotation = std::atan2(m.b, m.a) * 180.0f / 3.14159265358979f;
    }
    copy->localRotation = rotation - parentRotation;
    return copy;
}

Object* Engine::CreateTemplate(std::string name) {
    sceneTemplates_.push_back(Object::Create(std::move(name)));
    return sceneTemplates_.back().get();
}

void Engine::Destroy(Object* object, double delaySeconds) {
    if (!object || object->destroyed_) return;
    if (object->engine_ != this) {
        auto it = std::find_if(sceneTemplates_.begin(), sceneTemplates_.end(),
                               [&](auto& t) { return t.get() == object; });
        if (it != sceneTemplates_.end()) sceneTemplates_.erase(it);
        return;
    }
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({Ref<Object>(object), DueTime(time.time, delaySeconds)});
        return;
    }
    std::vector<Object*> stack{object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) c->pendingDestroy_ = true;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->pendingDestroy_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Engine::DestroyImmediate(Object* object) {
    if (object && !object->destroyed_) DestroyNow(*object);
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* root = object;
    while (root->parent_) root = root->parent_;
    if (root != object)
        log::Warning("Only whole trees are kept across scenes; keeping '{}' with its root '{}'",
                     object->name, root->name);
    root->keepAcrossScenes_ = true;
}

void Engine::Hide(Object* object) {
    if (!object) return;
    DontDestroyOnLoad(object);
    object->hidden_ = true;
}

bool Engine::IsHidden(const Object& object) const {
    return object.hidden_;
}

// The one way a component ends: its routines stop, OnDisable if it was live, its delayed calls are
// cancelled, OnDestroy if it was ever woken, and then it is destroyed (Refs read absent, no step
// reaches it again).
void Engine::Retire(Component& c) {
    if (c.destroyed_) return;
    StopRoutinesOf(&c);
    Changed();
    if (c.live_) {
        c.live_ = false;  // from here on no routine can start
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    CancelInvokesOf(&c, nullptr);
    if (c.awake_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.destroyed_ = true;
}

void Engine::TearDown(Object& o) {
    auto components = o.components_;
    for (auto& c : components) Retire(*c);
    o.destroyed_ = true;
    auto children = o.children_;
    for (auto& ch : children) TearDown(*ch);
}

void Engine::Detach(Object& o) {
    auto& list = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &o; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(Object& o) {
    if (o.destroyed_) return;
    auto keep = o.shared_from_this();
    Changed();
    TearDown(o);
    Detach(o);
    // The frame's step lists name components by address: what goes while they run is freed
    // once they are done.
    if (runningSteps_) stepGraveyard_.push_back(std::move(keep));
}

void Engine::ApplyDestroys() {
    for (auto& d : delayedDestroys_)
        if (time.time >= d.due) {
            if (Object* o = d.target.Get()) Destroy(o);
            d.target.Reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });

    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects)
            if (Object* o = ref.Get()) DestroyNow(*o);
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            Retire(*c);
            std::erase_if(c->object_->components_, [&](auto& p) { return p.get() == c; });
            Changed();
        }
    }
}

void Engine::ApplicationPause(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    // Collected first: a handler may create or destroy objects.
    RefreshLists();
    std::vector<Ref<Component>> live(liveInOrder_.begin(), liveInOrder_.end());
    for (auto& ref : live) {
        if (Component* c = ref.Get(); c && c->live_)
            Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

namespace {
// Depth first in scene order; `visit` returns true to stop the walk. Destroyed objects, and
// inactive ones with their subtrees unless includeInactive, are passed over.
template <class Visit>
bool WalkFrom(Object& o, bool includeInactive, Visit& visit) {
    if (o.IsDestroyed() || (!includeInactive && !o.activeSelf())) return false;
    if (visit(o)) return true;
    const auto& children = o.children();
    for (size_t i = 0; i < children.size(); ++i)
        if (WalkFrom(*children[i], includeInactive, visit)) return true;
    return false;
}

template <class Visit>
void WalkRoots(const std::vector<std::shared_ptr<Object>>& roots, bool includeInactive,
               Visit&& visit) {
    for (size_t i = 0; i < roots.size(); ++i)
        if (WalkFrom(*roots[i], includeInactive, visit)) return;
}
}  // namespace

void Engine::Walk(const std::function<void(Object&)>& visit) const {
    WalkRoots(roots_, true, [&](Object& o) {
        visit(o);
        return false;
    });
}

void Engine::WalkActive(const std::function<void(Object&)>& visit) const {
    WalkRoots(roots_, false, [&](Object& o) {
        visit(o);
        return false;
    });
}

Object* Engine::FindFirst(const std::function<bool(const Object&)>& match,
                          bool includeInactive) const {
    Object* found = nullptr;
    WalkRoots(roots_, includeInactive, [&](Object& o) {
        if (match(o)) found = &o;
        return found != nullptr;
    });
    return found;
}

Object* Engine::FindWithTag(std::string_view tag) const {
    return FindFirst([&](const Object& o) { return o.tag == tag; });
}

std::vector<Object*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    WalkRoots(roots_, false, [&](Object& o) {
        if (o.tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

Object* Engine::Find(std::string_view name) const {
    return FindFirst([&](const Object& o) { return o.name == name && !o.hidden_; });
}

// ---------------------------------------------------------------- scenes

void Engine::LoadScene(int index) {
    pendingScene_ = index;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(int index, int frames) {
    pendingLoad_ = std::make_shared<SceneLoad>();
    pendingLoad_->sceneIndex = index;
    pendingLoad_->framesNeeded = std::max(1, frames);
    return pendingLoad_;
}

void Engine::StartFirstScene(int index) {
    SwitchScene(index);
}

void Engine::SwitchScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        log::Error("There is no scene {} in the scene list ({} scenes)", index, sceneCount());
        return;
    }
    auto roots = roots_;
    for (auto& r : roots)
        if (!r->keepAcrossScenes_) DestroyNow(*r);
    sceneTemplates_.clear();
    activeScene_ = index;
    time.timeSinceLevelLoad = 0;
    WakeBatch batch(*this);
    // A builder that throws leaves its scene with what it built so far, which then wakes.
    RunGuarded([&] { scenes_[size_t(index)](*this); },
               [&] { return "Building scene " + std::to_string(index); });
}

void Engine::AfterFrame() {
    if (pendingLoad_) {
        auto load = pendingLoad_;
        ++load->framesLoaded;
        load->progress = 0.9f * float(std::min(load->framesLoaded, load->framesNeeded)) /
                         float(load->framesNeeded);
        if (load->framesLoaded >= load->framesNeeded && load->allowSceneActivation) {
            pendingLoad_.reset();
            pendingScene_.reset();
            SwitchScene(load->sceneIndex);
            load->progress = 1;
            load->isDone = true;
        }
        return;
    }
    if (pendingScene_) {
        int index = *pendingScene_;
        pendingScene_.reset();
        SwitchScene(index);
    }
}

// ---------------------------------------------------------------- frames

// One walk of the active tree, only when the structure changed since the last one. Every live
// component is in an active subtree (going inactive takes it out of live), so this finds them
// all, in the order the per-frame steps and the draw lists need.
void Engine::RefreshLists() const {
    if (listsVersion_ == structureVersion_) return;
    listsVersion_ = structureVersion_;
    liveInOrder_.clear();
    steps_.clear();
    pendingStart_.clear();
    WalkRoots(roots_, false, [&](Object& o) {
        for (auto& c : o.components_) {
            if (!c->live_) continue;
            liveInOrder_.push_back(c.get());
            if (!c->hasNoUpdate_) steps_.push_back(c.get());
            if (!c->started_) pendingStart_.push_back(c.get());
        }
        return false;
    });
}

std::size_t Engine::stepCount() const {
    RefreshLists();
    return steps_.size();
}

void Engine::RunSteps() {
    RefreshLists();
    // The frame's lists are fixed before any step runs: what a step creates or wakes starts on the
    // next frame. Nothing listed is freed while they run (DestroyNow keeps it until the end).
    std::vector<Component*> starting(pendingStart_), stepping(steps_);
    const std::uint64_t listed = structureVersion_;
    runningSteps_ = true;
    for (Component* c : starting)
        if (c->live_ && !c->started_ && !c->pendingDestroy_) {
            c->started_ = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    bool foundStepless = false;
    for (Component* c : stepping)
        if (c->live_ && c->started_ && !c->pendingDestroy_ && !c->destroyed_) {
            Guarded(*c, "Update", [&] { c->Update(); });
            foundStepless = foundStepless || c->hasNoUpdate_;
        }
    runningSteps_ = false;
    stepGraveyard_.clear();
    // With the structure unchanged the lists still name live components; trim them in place.
    // Otherwise the next frame rebuilds them anyway.
    if (listed == structureVersion_) {
        std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
        if (foundStepless) std::erase_if(steps_, [](Component* c) { return c->hasNoUpdate_; });
    }
}

void Engine::RunRoutines() {
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* r = routines_[i].get();
        if (r->cancelled) continue;
        auto owner = r->life.lock();
        if (!owner || owner->destroyed_ || !owner->live_) {
            r->cancelled = true;
            r->routine = Routine{};
            continue;
        }
        if (!r->routine.Ready(time.time, time.frameCount)) continue;
        ResumeRoutine(*r, *owner);
    }
    std::erase_if(routines_, [](auto& r) { return r->cancelled; });
}

void Engine::ResumeRoutine(RoutineEntry& r, Component& owner) {
    r.running = true;
    Guarded(owner, "A timed routine", [&] { r.routine.Resume(); });
    r.running = false;
    if (r.routine.Done()) r.cancelled = true;
    if (r.cancelled) r.routine = Routine{};
}

void Engine::RunInvokes() {
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        InvokeEntry* inv = invokes_[i].get();
        if (inv->cancelled || time.time < inv->due) continue;
        auto owner = inv->life.lock();
        inv->cancelled = true;
        if (!owner || owner->destroyed_) continue;
        auto fn = std::move(inv->fn);
        Guarded(*owner, "Delayed call '" + inv->name + "'", fn);
    }
    std::erase_if(invokes_, [](auto& inv) { return inv->cancelled; });
}

void Engine::Step(float seconds) {
    time.unscaledDeltaTime = seconds;
    time.deltaTime = seconds * time.timeScale;
    time.time += double(time.deltaTime);
    time.unscaledTime += double(seconds);
    time.timeSinceLevelLoad += double(time.deltaTime);
    ++time.frameCount;

    for (auto* s : systems_)
        RunGuarded([&] { s->BeginFrame(*this); }, [&] { return "BeginFrame of " + TypeName(*s); });
    RunSteps();
    RunRoutines();
    RunInvokes();
    for (auto* s : systems_)
        RunGuarded([&] { s->EndFrame(*this); }, [&] { return "EndFrame of " + TypeName(*s); });
    ApplyDestroys();
    AfterFrame();
}

}  // namespace engine
