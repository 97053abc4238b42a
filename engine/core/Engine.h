#pragma once
// Engine: the world of objects, the frame step, the scene list and the platform services.
// Headless or windowed is only a matter of which services the caller plugs in.
//
// Engines and the process. Everything that changes as a game runs is the engine's own (objects,
// scenes, the clock, routines, delayed calls, the live cameras): engines never see each other, and
// engines made one after another start clean, as tests make them. The process keeps beside them:
//   - caches of read-only data shared by every engine: pictures by path (ImageCache::Shared, which
//     a test fixture that reads pictures clears) and the two font faces (Font::Get, look-ups of
//     the installed font with nothing to reset);
//   - the game's single-instance references (static Ref members), so one game runs at a time: a
//     second game alive at once would see the first one's instances. A Ref reads absent once its
//     target is destroyed and an engine destroys its whole world when it goes, so games made one
//     after another need no reset;
//   - Engine::Running(), the engine most recently made and still alive, for the few static
//     look-ups that must find or create an object without being handed an engine (the
//     single-instance bases' Instance). With one game at a time it is that game's engine.
//
// Every callback the engine runs (component steps, routines, delayed calls, systems' frame hooks,
// scene builders) is guarded: whatever it throws is logged as an error and the frame goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

class Input;
class Camera;
class PhysicsWorld;
class AudioSystem;
class Store;
class HttpClient;
class Device;
class UiSystem;
class PushSdk;
class AdSdk;

// A per-frame hook for a platform service (HTTP polling, UI events, audio clock, physics sync).
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame(Engine&) {}  // before the components' steps
    virtual void EndFrame(Engine&) {}    // after steps and routines, before destruction
};

// Services the engine hands to components. Whoever builds the Engine owns them.
struct Services {
    Input* input = nullptr;
    PhysicsWorld* physics = nullptr;
    AudioSystem* audio = nullptr;
    Store* store = nullptr;
    HttpClient* http = nullptr;
    Device* device = nullptr;
    UiSystem* ui = nullptr;
    PushSdk* push = nullptr;  // the push-messaging SDK (simulated on this machine)
    AdSdk* ads = nullptr;     // the ad mediation SDK (simulated on this machine)
};

// Progress of an asynchronous scene load: 0 to 0.9 while loading, 1 once the scene is active.
struct SceneLoad {
    int sceneIndex = 0;
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    int framesLoaded = 0;
    int framesNeeded = 20;
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine most recently made that is still alive (nullptr when none is). Main thread only.
    static Engine* Running();

    Time time;
    Services services;
    // Pixels; the driver sets the real size (Game::Resize). Until then an ordinary portrait
    // phone screen, so a test game that never sizes it still has a screen to press on.
    int screenWidth = 720;
    int screenHeight = 1280;

    Input& input() const { return *services.input; }
    PhysicsWorld& physics() const { return *services.physics; }
    AudioSystem& audio() const { return *services.audio; }
    Store& store() const { return *services.store; }
    HttpClient& http() const { return *services.http; }
    Device& device() const { return *services.device; }
    PushSdk& push() const { return *services.push; }
    AdSdk& ads() const { return *services.ads; }
    void AddSystem(System* system) { systems_.push_back(system); }

    // Cameras live in this world, in the order they became live (each camera keeps itself listed
    // from its OnEnable to its OnDisable).
    std::vector<Camera*> liveCameras;

    // ---- objects ----
    // A new active object in the world, at the root or under `parent`.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Adds a detached tree to the world (at the root or under parent) and wakes it.
    Object* Adopt(std::shared_ptr<Object> tree, Object* parent = nullptr);
    // Copies a template (any object, in the world or detached) into the world and wakes the copy.
    Object* Instantiate(const Object& original, Object* parent = nullptr);
    Object* Instantiate(const Object& original, Vec3 worldPosition, float rotation,
                        Object* parent = nullptr);
    // Templates that belong to the current scene: kept alive, never woken, dropped at a switch.
    Object* CreateTemplate(std::string name);

    void Destroy(Object* object, double delaySeconds = 0);  // at the end of the frame (or later)
    void Destroy(Component* component);                     // at the end of the frame
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    // Hides an object made for the engine's own use: it is kept across scene loads (its whole
    // tree, as by DontDestroyOnLoad) and Find by name never returns it; component searches still
    // see it. There is no editor, scene file or asset unloading here, so that is all "hidden"
    // means.
    void Hide(Object* object);
    bool IsHidden(const Object& object) const;

    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    Object* FindWithTag(std::string_view tag) const;  // first active object, scene order
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    Object* Find(std::string_view name) const;  // first active object of that name
    // The first object in scene order that matches (active ones only unless includeInactive);
    // the walk stops there.
    Object* FindFirst(const std::function<bool(const Object&)>& match,
                      bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        FindFirst([&](const Object& o) { return (found = o.GetComponent<T>()) != nullptr; },
                  includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        auto visit = [&](Object& o) {
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
        };
        includeInactive ? Walk(visit) : WalkActive(visit);
        return out;
    }
    // Visits every object in the world, depth first in scene order.
    void Walk(const std::function<void(Object&)>& visit) const;
    // Visits the active objects only, in the same order; an inactive object's subtree is skipped
    // whole, so a large hidden panel costs nothing.
    void WalkActive(const std::function<void(Object&)>& visit) const;

    // Counts every change of the tree's shape or of what is live: an object made, adopted,
    // destroyed, moved to another parent or to the end of its siblings, activated or
    // deactivated, a component added or removed, a component going live or leaving it. Whatever
    // caches a view of the tree rebuilds it when this number moved.
    std::uint64_t structureVersion() const { return structureVersion_; }
    // The live components that are a T, in scene order (depth first, siblings in order, an
    // object's components in order). Kept between frames and rebuilt only after the structure
    // changed; transient: valid until the next change of structure.
    template <class T>
    const std::vector<T*>& LiveComponentsOf() const;
    // How many live components the next frame calls a per-frame step on: those with one of their
    // own, and those not yet known to have none (see Component::Update).
    std::size_t stepCount() const;

    // Wakes of objects made inside a batch wait until the outermost batch ends, so a builder
    // can wire fields before any component wakes. Scene builders run inside one.
    class WakeBatch {
    public:
        explicit WakeBatch(Engine& e) : engine_(e) { ++engine_.batchDepth_; }
        ~WakeBatch() { engine_.EndBatch(); }
        WakeBatch(const WakeBatch&) = delete;
        WakeBatch& operator=(const WakeBatch&) = delete;

    private:
        Engine& engine_;
    };

    // ---- scenes ----
    void SetSceneList(std::vector<SceneBuilder> builders) { scenes_ = std::move(builders); }
    int sceneCount() const { return int(scenes_.size()); }
    int activeScene() const { return activeScene_; }
    void LoadScene(int index);  // switches at the end of the current frame
    // Loads over several frames (progress 0 to 0.9), then switches at the end of a frame.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index, int frames = 20);
    void StartFirstScene(int index = 0);  // builds a scene at once (before the first frame)

    // ---- the application ----
    // The application went to the background (true: the window lost the focus, the phone
    // showed another app) or came back (false). Every live component hears it through
    // OnApplicationPause, in scene order; a repeat of the current state is ignored.
    void ApplicationPause(bool paused);
    bool applicationPaused() const { return applicationPaused_; }

    // ---- frames ----
    // One frame of `seconds` real time (scaled by time.timeScale for game time).
    void Step(float seconds);

private:
    friend class Object;
    friend class Component;
    struct RoutineEntry;
    struct InvokeEntry;
    struct DelayedDestroy;

    void OnComponentAdded(Component& c);
    void RefreshTree(Object& o);
    void Refresh(Component& c);
    void EndBatch();
    void DestroyNow(Object& o);
    void Retire(Component& c);
    void TearDown(Object& o);
    void Detach(Object& o);
    void Changed() { ++structureVersion_; }
    void RefreshLists() const;
    void RunSteps();
    void RunRoutines();
    void ResumeRoutine(RoutineEntry& r, Component& owner);
    void RunInvokes();
    void ApplyDestroys();
    void AfterFrame();
    void SwitchScene(int index);
    // Every routine of `c`, or only the one numbered `only`.
    void StopRoutinesOf(const Component* c, RoutineId only = 0);
    void CancelInvokesOf(const Component* c, const std::string* name);

    std::vector<std::shared_ptr<Object>> roots_;
    std::vector<std::shared_ptr<Object>> sceneTemplates_;
    std::vector<System*> systems_;
    std::vector<SceneBuilder> scenes_;
    int activeScene_ = -1;
    std::optional<int> pendingScene_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    int batchDepth_ = 0;
    std::vector<Ref<Component>> wakeQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId lastRoutineId_ = 0;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool runningRoutines_ = false;
    bool applicationPaused_ = false;
    bool runningSteps_ = false;
    std::vector<std::shared_ptr<Object>> stepGraveyard_;  // destroyed while the steps ran

    // What the frame touches, kept instead of walking the tree every frame. liveInOrder_ holds
    // every live component in scene order, rebuilt by one walk of the active tree when
    // structureVersion_ moved past listsVersion_. steps_ is the part of it with a per-frame
    // step of its own (or not known yet to have none); pendingStart_ the part not started yet.
    // Both only gain members through a change of structure, so they are derived at a rebuild
    // and only shrink in between.
    struct TypedListBase {
        virtual ~TypedListBase() = default;
        std::uint64_t version = 0;
    };
    template <class T>
    struct TypedList : TypedListBase {
        std::vector<T*> items;
        // Whether each concrete type met so far is a T: a rebuild then costs a look-up per
        // component instead of a dynamic_cast.
        std::vector<std::pair<const std::type_info*, bool>> kinds;
        bool IsA(Component& c) {
            // By address: type_info's == may compare names, a strcmp per component.
            const std::type_info* type = &typeid(c);
            for (auto& [known, isA] : kinds)
                if (known == type) return isA;
            bool isA = dynamic_cast<T*>(&c) != nullptr;
            kinds.emplace_back(type, isA);
            return isA;
        }
    };
    std::uint64_t structureVersion_ = 1;
    mutable std::uint64_t listsVersion_ = 0;
    mutable std::vector<Component*> liveInOrder_;
    mutable std::vector<Component*> steps_;
    mutable std::vector<Component*> pendingStart_;
    mutable std::vector<std::pair<std::type_index, std::unique_ptr<TypedListBase>>> typedLists_;
};

template <class T>
const std::vector<T*>& Engine::LiveComponentsOf() const {
    RefreshLists();
    TypedList<T>* list = nullptr;
    for (auto& [type, entry] : typedLists_)
        if (type == std::type_index(typeid(T))) list = static_cast<TypedList<T>*>(entry.get());
    if (!list) {
        auto made = std::make_unique<TypedList<T>>();
        list = made.get();
        typedLists_.emplace_back(std::type_index(typeid(T)), std::move(made));
    }
    if (list->version != listsVersion_) {
        list->version = listsVersion_;
        list->items.clear();
        for (Component* c : liveInOrder_)
            if (list->IsA(*c)) list->items.push_back(static_cast<T*>(c));
    }
    return list->items;
}

}  // namespace engine
