#pragma once
// The single-instance bases: derive a component kind T from one of them (`class X : public
// ZQSDK_PersistentSingleton<X>`) and X::Instance() reaches its one instance from anywhere. They
// differ in whether the instance outlives its scene and in which instance wins when several wake:
//   ZQSDK_Singleton                  the latest to wake; ends with its scene; copies stay
//   ZQSDK_PersistentSingleton        the first to wake; kept across scenes; a copy that wakes
//                                    later destroys its whole object (give the kind an object of
//                                    its own)
//   ZQSDK_PersistentHumbleSingleton  the newest to wake destroys the objects of older ones; kept
//                                    across scenes; Instance moves to it once they are gone
// The instance is held through a Ref, so one destroyed with its scene (or as a copy) reads
// absent and the next Instance() finds or makes another. A derived kind that has its own wake
// step overrides Awake and runs the base's first. Main thread only.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace TzSDK::Singleton {

namespace detail {
// "TzNetWork::NetMonobehavior" for that kind: the name of an object Instance() makes.
inline std::string KindName(const std::type_info& kind) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : kind.name();
    std::free(demangled);
    return name;
}

// The stored instance if present; else an active one found in the running engine's world; else
// a new one on a new root object (hidden first, when asked), woken as it is added (unless a scene
// is being built: then at the end of the build, as every wake there). nullptr with a logged error
// when no engine is running.
template <class T>
T* FindOrCreate(engine::Ref<T>& instance, bool hidden) {
    if (T* present = instance.Get()) return present;
    engine::Engine* world = engine::Engine::Running();
    if (!world) {
        engine::log::Error("{}.Instance: no engine is running", KindName(typeid(T)));
        return nullptr;
    }
    if (T* found = world->FindObjectOfType<T>()) {
        instance = found;
        return found;
    }
    engine::Object* object = world->CreateObject(KindName(typeid(T)));
    if (hidden) world->Hide(object);
    T* created = object->AddComponent<T>();
    instance = created;
    return created;
}
}  // namespace detail

// The last component of kind T to wake is the instance. Nothing outlives its scene and copies are
// not removed.
template <class T>
class ZQSDK_Singleton : public engine::Behaviour<T> {
public:
    static T* Instance() { return detail::FindOrCreate(_instance, false); }

protected:
    static inline engine::Ref<T> _instance;

    void Awake() override { _instance = static_cast<T*>(this); }
};

// The first component of kind T to wake is the instance and its object is kept across scene
// loads; a copy that wakes while it lives destroys its own object at the end of the frame.
template <class T>
class ZQSDK_PersistentSingleton : public engine::Behaviour<T> {
public:
    static T* Instance() { return detail::FindOrCreate(_instance, false); }

protected:
    static inline engine::Ref<T> _instance;

    void Awake() override {
        T* self = static_cast<T*>(this);
        // Instance() may have stored this one before it woke (found in a scene still being
        // built); it is the instance all the same and must be kept.
        if (!_instance || _instance == self) {
            _instance = self;
            this->engine().DontDestroyOnLoad(&this->object());
        } else {
            this->engine().Destroy(&this->object());
        }
    }
};

// The newest component of kind T wins: as it wakes, the objects of the live ones that woke
// earlier are destroyed (at the end of the frame; ones that woke at the same moment all stay). Its
// object is kept across scene loads. The stored instance moves to it only once the older one is
// gone, so for the rest of that frame Instance() still answers with the older one.
template <class T>
class ZQSDK_PersistentHumbleSingleton : public engine::Behaviour<T> {
public:
    static T* Instance() { return detail::FindOrCreate(_instance, true); }

    float InitializationTime = 0;  // scaled seconds since start, as of the frame it woke in

protected:
    static inline engine::Ref<T> _instance;

    void Awake() override {
        engine::Engine& world = this->engine();
        InitializationTime = float(world.time.time);
        world.DontDestroyOnLoad(&this->object());
        for (T* other : world.template FindObjectsOfType<T>())
            if (other != this && other->InitializationTime < InitializationTime)
                world.Destroy(&other->object());
        if (!_instance) _instance = static_cast<T*>(this);
    }
};

}  // namespace TzSDK::Singleton
