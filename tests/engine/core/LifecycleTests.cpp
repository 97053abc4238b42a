#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>

#include "Recorder.h"

using namespace engine;
using namespace enginetest;

namespace {
std::vector<std::string> Take(Journal& j) {
    auto out = *j;
    j->clear();
    return out;
}
}  // namespace

TEST(Lifecycle, WakeThenFirstFrameThenPerFrameInSceneOrder) {
    Engine e;
    auto j = NewJournal();
    {
        Engine::WakeBatch batch(e);
        e.CreateObject("a")->AddComponent<Recorder>(j, "a");
        Object* b = e.CreateObject("b");
        b->AddComponent<Recorder>(j, "b");
        e.CreateObject("b-child", b)->AddComponent<Recorder>(j, "c");
        EXPECT_TRUE(j->empty()) << "nothing wakes inside a batch";
    }
    EXPECT_EQ(Take(j), (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable",
                                                 "c:awake", "c:enable"}));
    e.Step(kFrame);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"a:start", "b:start", "c:start", "a:update",
                                                 "b:update", "c:update"}));
    e.Step(kFrame);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"a:update", "b:update", "c:update"}));
}

TEST(Lifecycle, ComponentOnInactiveObjectWakesAndStartsWhenFirstShown) {
    Engine e;
    auto j = NewJournal();
    Object* parent = e.CreateObject("parent");
    parent->SetActive(false);
    Object* child = e.CreateObject("child", parent);
    auto* rec = child->AddComponent<Recorder>(j, "c");
    e.Step(kFrame);
    e.Step(kFrame);
    EXPECT_TRUE(j->empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);  // shown through its parent
    EXPECT_EQ(Take(j), (std::vector<std::string>{"c:awake", "c:enable"}));
    e.Step(kFrame);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"c:start", "c:update"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"c:disable"}));
    e.Step(kFrame);
    EXPECT_TRUE(j->empty());
    parent->SetActive(true);
    e.Step(kFrame);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"c:enable", "c:update"})) << "start runs once";
    EXPECT_EQ(rec->updates, 2);
}

TEST(Lifecycle, DisabledComponentIsWokenButNotStarted) {
    Engine e;
    auto j = NewJournal();
    Object* o = e.CreateObject("o");
    Recorder* rec = nullptr;
    {
        Engine::WakeBatch batch(e);
        rec = o->AddComponent<Recorder>(j, "r");
        rec->SetEnabled(false);
    }
    e.Step(kFrame);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"r:awake"}));
    rec->SetEnabled(true);
    e.Step(kFrame);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"r:enable", "r:start", "r:update"}));
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    Engine e;
    auto j = NewJournal();
    Object* victim = e.CreateObject("victim");
    victim->AddComponent<Recorder>(j, "v");
    Ref<Object> ref(victim);

    struct Killer : Behaviour<Killer> {
        Ref<Object> target;
        bool sawTargetAfterDestroy = false;
        void Update() override {
            engine().Destroy(target.Get());
            sawTargetAfterDestroy = bool(target);
        }
    };
    auto* killer = e.CreateObject("killer")->AddComponent<Killer>();
    killer->target = ref;
    e.Step(kFrame);
    EXPECT_TRUE(killer->sawTargetAfterDestroy) << "the target still answers until the frame ends";
    EXPECT_FALSE(ref) << "a Ref reads absent after the frame";
    EXPECT_EQ(e.roots().size(), 1u);
    auto& seen = *j;
    EXPECT_EQ(seen.back(), "v:destroy");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "v:update"), 1);
}

TEST(Lifecycle, DestroyAfterDelayAndImmediately) {
    Engine e;
    Object* later = e.CreateObject("later");
    Object* now = e.CreateObject("now");
    Ref<Object> laterRef(later), nowRef(now);
    e.Destroy(later, 0.5);
    e.DestroyImmediate(now);
    EXPECT_FALSE(nowRef);
    for (int i = 0; i < 29; ++i) e.Step(kFrame);
    EXPECT_TRUE(laterRef) << "0.483 s";
    e.Step(kFrame);
    EXPECT_FALSE(laterRef) << "0.5 s";
}

TEST(Lifecycle, DestroyingAParentTearsDownTheSubtree) {
    Engine e;
    auto j = NewJournal();
    Object* p = e.CreateObject("p");
    Object* c = e.CreateObject("c", p);
    c->AddComponent<Recorder>(j, "c");
    Ref<Object> childRef(c);
    e.Destroy(p);
    e.Step(kFrame);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(j->back(), "c:destroy");
}

TEST(Lifecycle, ExceptionInAStepIsLoggedAndTheFrameGoesOn) {
    Engine e;
    auto j = NewJournal();
    struct Thrower : Behaviour<Thrower> {
        void Update() override { throw std::runtime_error("boom"); }
    };
    e.CreateObject("bad")->AddComponent<Thrower>();
    auto* after = e.CreateObject("good")->AddComponent<Recorder>(j, "g");
    e.Step(kFrame);
    e.Step(kFrame);
    EXPECT_EQ(after->updates, 2);
}

namespace {
struct Single : Behaviour<Single> {
    static inline Ref<Single> instance;
    int starts = 0;
    void Awake() override {
        if (instance) {
            engine().Destroy(&object());
            return;
        }
        instance = this;
    }
    void Start() override { ++starts; }
};
}  // namespace

TEST(Lifecycle, FirstWinsSingletonDestroysItsOwnCopyBeforeItStarts) {
    Engine e;
    auto* first = e.CreateObject("one")->AddComponent<Single>();
    auto* second = e.CreateObject("two")->AddComponent<Single>();
    e.Step(kFrame);
    EXPECT_EQ(Single::instance.Get(), first);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(e.roots().size(), 1u);
    (void)second;
    Single::instance.Reset();
}
