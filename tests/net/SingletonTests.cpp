/*
 * Runs small scenes in a bare Engine and checks what three singleton bases do when an instance is
 * asked for, duplicated, or left behind by a scene change. Instance() takes no engine argument, so
 * each test makes its own Engine on the stack and the call works against the one made last.
 * Components normally wake inside AddComponent, but those added by a scene builder wake after the
 * scene is built, and several tests turn on that difference. A destroyed object stays findable
 * until its frame ends, so the tests call Step before they expect it gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "net/Singleton.h"

using namespace engine;
using namespace TzSDK::Singleton;

namespace {

// Sixty steps make one simulated second; the half-second gap between two Humble instances below is
// 30 of them.
constexpr float kFrame = 1.0f / 60.0f;

// A persistent kind with a wake step of its own, run after the base's (as the ad settings do).
struct Keeper : ZQSDK_PersistentSingleton<Keeper> {
    // Ends up true on the component that _instance points at and false on a copy, because a copy
    // wakes while _instance still points at the first.
    bool instanceWhenOwnStepRan = false;
    void Awake() override {
        // The base's step has to come first: it settles _instance, which the next line compares
        // with this.
        ZQSDK_PersistentSingleton<Keeper>::Awake();
        instanceWhenOwnStepRan = _instance == this;
    }
};
// The empty bodies leave the bases' behaviour unaltered, so what the tests see comes from the base
// templates alone.
struct Humble : ZQSDK_PersistentHumbleSingleton<Humble> {};
struct Plain : ZQSDK_Singleton<Plain> {};
// Something else on a singleton's object, to see the whole object go.
struct Passenger : Behaviour<Passenger> {};

template <class T>
T* Place(Engine& e, const std::string& name) {
    // Outside a scene builder the component has already woken when this returns, so callers can
    // check the effects of waking without a Step.
    return e.CreateObject(name)->AddComponent<T>();
}

// A scene list of `count` scenes, scene i holding one object "kind-<i>" with a T and a Passenger.
template <class T>
void ScenesEachHolding(Engine& e, int count) {
    std::vector<SceneBuilder> scenes;
    // The builder captures i by value because it runs long after this loop has ended. A count of 3
    // gives scenes holding kind-0, kind-1 and kind-2.
    for (int i = 0; i < count; ++i)
        scenes.push_back([i](Engine& en) {
            Object* o = en.CreateObject("kind-" + std::to_string(i));
            o->AddComponent<T>();
            o->AddComponent<Passenger>();
        });
    e.SetSceneList(std::move(scenes));
}

}  // namespace

TEST(PersistentSingleton, FirstInstanceSurvivesAndACopyInALaterSceneRemovesItsWholeObject) {
    Engine e;
    ScenesEachHolding<Keeper>(e, 3);
    e.StartFirstScene(0);
    Keeper* first = Keeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().name, "kind-0");
    EXPECT_TRUE(first->instanceWhenOwnStepRan) << "the base's step ran before the kind's own";

    // The first Keeper meets a fresh copy twice, so surviving one scene change by luck is not
    // enough. The Passenger count of 1 also shows that the first object was kept whole, not just
    // its Keeper.
    for (int scene : {1, 2}) {
        e.LoadScene(scene);
        e.Step(kFrame);  // switches at the end of this frame; the copy wakes there
        e.Step(kFrame);  // and its object goes at the end of the next
        EXPECT_EQ(Keeper::Instance(), first);
        EXPECT_EQ(e.FindObjectsOfType<Keeper>(), std::vector<Keeper*>{first});
        EXPECT_EQ(e.Find("kind-" + std::to_string(scene)), nullptr)
            << "the copy's object goes with every component on it";
        EXPECT_EQ(e.FindObjectsOfType<Passenger>().size(), 1u) << "only the first object's";
    }
}

TEST(PersistentSingleton, CopyStaysUntilTheEndOfTheFrameItWokeIn) {
    Engine e;
    Keeper* first = Place<Keeper>(e, "first");
    // This copy wakes inside Place while first already holds _instance, so its flag is false at
    // once, before any frame has run.
    Keeper* copy = Place<Keeper>(e, "copy");
    EXPECT_FALSE(copy->instanceWhenOwnStepRan);
    EXPECT_NE(e.Find("copy"), nullptr) << "a destroyed copy still answers until the frame ends";
    EXPECT_TRUE(copy->object().IsPendingDestroy());
    e.Step(kFrame);
    EXPECT_EQ(e.Find("copy"), nullptr);
    EXPECT_EQ(Keeper::Instance(), first);
}

// Here Instance() records the component by searching, before its wake step has run. The wake step
// must still make the object persistent when it finds _instance already pointing at itself;
// otherwise the load of scene 1 would destroy it.
TEST(PersistentSingleton, OneFoundBeforeItWokeIsStillKeptAcrossScenes) {
    Engine e;
    Keeper* found = nullptr;
    e.SetSceneList({[&](Engine& en) {
                        Place<Keeper>(en, "keeper");
                        // Not woken yet: the scene is still being built.
                        found = Keeper::Instance();
                    },
                    [](Engine& en) { en.CreateObject("next"); }});
    e.StartFirstScene(0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->object().name, "keeper");
    EXPECT_EQ(e.roots().size(), 1u) << "found, not made";
    e.LoadScene(1);
    e.Step(kFrame);
    ASSERT_NE(e.Find("next"), nullptr);
    EXPECT_EQ(Keeper::Instance(), found) << "the instance was kept, not lost with its scene";
}

// Instance() with no such component anywhere, for each of the three bases.
template <class T>
class AnySingleton : public testing::Test {};
using Kinds = testing::Types<Keeper, Humble, Plain>;
// Each typed test below runs once per kind, so a base that finds or makes its instance differently
// fails under its own name.
TYPED_TEST_SUITE(AnySingleton, Kinds);

TYPED_TEST(AnySingleton, InstanceMakesExactlyOneObjectAndKeepsAnsweringWithIt) {
    Engine e;
    // Gives the root count a known start: this object plus the one made by Instance() is 2.
    e.CreateObject("unrelated");
    TypeParam* made = TypeParam::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TypeParam::Instance(), made);
    EXPECT_EQ(e.FindObjectsOfType<TypeParam>(), std::vector<TypeParam*>{made});
    EXPECT_EQ(e.roots().size(), 2u) << "one new root object, holding only the instance";
    EXPECT_EQ(made->object().components().size(), 1u);
    EXPECT_TRUE(made->IsActiveAndEnabled()) << "woken as it was added";
    e.Step(kFrame);
    EXPECT_EQ(TypeParam::Instance(), made);
    EXPECT_EQ(e.FindObjectsOfType<TypeParam>().size(), 1u);
}

TYPED_TEST(AnySingleton, InstanceFindsOneAlreadyInTheScene) {
    Engine e;
    TypeParam* placed = Place<TypeParam>(e, "placed");
    EXPECT_EQ(TypeParam::Instance(), placed);
    EXPECT_EQ(e.roots().size(), 1u);
}

TEST(Singletons, OnlyThePersistentKindsOutliveTheirScene) {
    Engine e;
    // Both scenes are empty, so the three instances can come only from the Instance() calls.
    e.SetSceneList({[](Engine&) {}, [](Engine&) {}});
    e.StartFirstScene(0);
    Keeper* keeper = Keeper::Instance();
    Humble* humble = Humble::Instance();
    Plain* plain = Plain::Instance();
    // The raw plain pointer dangles once scene 0 is gone, so the check goes through a Ref, which
    // then reads as empty. The new instance is not compared with the old address, which the
    // allocator may reuse.
    Ref<Plain> plainRef(plain);
    e.LoadScene(1);
    e.Step(kFrame);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(Humble::Instance(), humble);
    EXPECT_FALSE(plainRef) << "the plain kind's instance ended with its scene";
    EXPECT_NE(Plain::Instance(), nullptr) << "and the next access makes another";
}

TEST(HumbleSingleton, ItsOwnObjectIsHiddenFromLookUpsByName) {
    Engine e;
    Humble* made = Humble::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(e.IsHidden(made->object()));
    EXPECT_EQ(e.Find(made->object().name), nullptr);
    EXPECT_EQ(e.FindObjectOfType<Humble>(), made) << "component searches still see it";
    // A placed one's object is an ordinary one.
    Engine other;
    Humble* placed = Place<Humble>(other, "placed");
    EXPECT_FALSE(other.IsHidden(placed->object()));
    EXPECT_EQ(other.Find("placed"), &placed->object());
}

TEST(HumbleSingleton, TheNewerOneWinsOnceTheOlderObjectHasGone) {
    Engine e;
    Humble* older = Place<Humble>(e, "older");
    older->object().AddComponent<Passenger>();
    // 30 steps of 1/60 s add up to 0.5 s; the check below allows 1e-4 for float rounding in the
    // sum.
    for (int i = 0; i < 30; ++i) e.Step(kFrame);  // half a second
    Humble* newer = Place<Humble>(e, "newer");
    EXPECT_NEAR(newer->InitializationTime - older->InitializationTime, 0.5f, 1e-4f);
    EXPECT_EQ(Humble::Instance(), older) << "the reference moves only once the older one is gone";
    EXPECT_TRUE(older->object().IsPendingDestroy());
    EXPECT_FALSE(newer->object().IsPendingDestroy());

    // The older object was only marked for destruction when the newer one woke. This step removes
    // it, and the next Instance() call answers with the newer.
    e.Step(kFrame);
    EXPECT_EQ(e.Find("older"), nullptr);
    EXPECT_EQ(e.FindObjectsOfType<Passenger>().size(), 0u) << "its whole object went";
    EXPECT_EQ(Humble::Instance(), newer);
    e.Step(kFrame);
    EXPECT_EQ(Humble::Instance(), newer);
}

// No Step runs between the two placements, so neither is older than the other and neither is
// destroyed. The first one placed keeps the reference.
TEST(HumbleSingleton, InstancesThatWakeInTheSameFrameAllStay) {
    Engine e;
    Humble* a = Place<Humble>(e, "a");
    Humble* b = Place<Humble>(e, "b");
    e.Step(kFrame);
    EXPECT_EQ(e.FindObjectsOfType<Humble>(), (std::vector<Humble*>{a, b}));
    EXPECT_EQ(Humble::Instance(), a);
}

TEST(PlainSingleton, ALaterCopyTakesOverAndTheFirstStays) {
    Engine e;
    Plain* first = Place<Plain>(e, "first");
    EXPECT_EQ(Plain::Instance(), first);
    Plain* second = Place<Plain>(e, "second");
    EXPECT_EQ(Plain::Instance(), second);
    // Two frames give a pending destruction time to take effect, so finding both afterwards shows
    // that neither was marked.
    e.Step(kFrame);
    e.Step(kFrame);
    EXPECT_EQ(Plain::Instance(), second);
    EXPECT_EQ(e.FindObjectsOfType<Plain>(), (std::vector<Plain*>{first, second}));
}

TEST(Singletons, InstanceUsesTheEngineMadeLastThatIsStillAlive) {
    {
        log::LogCapture logs;
        // Holds only because every earlier test's engine was a local and has been destroyed by
        // now.
        EXPECT_EQ(Engine::Running(), nullptr);
        EXPECT_EQ(Plain::Instance(), nullptr);
        EXPECT_TRUE(logs.Contains(spdlog::level::err, "no engine is running"));
    }
    Engine outer;
    EXPECT_EQ(Engine::Running(), &outer);
    {
        Engine inner;
        EXPECT_EQ(Engine::Running(), &inner);
        Plain* made = Plain::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(&made->engine(), &inner);
    }
    EXPECT_EQ(Engine::Running(), &outer);
    // The last instance died with inner, so a stale pointer must not be returned here; a new one
    // is made in outer.
    Plain* again = Plain::Instance();
    ASSERT_NE(again, nullptr) << "the one in the gone engine reads absent";
    EXPECT_EQ(&again->engine(), &outer);
}
