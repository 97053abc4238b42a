/*
 * Drives an engine frame by frame and checks which callbacks its components get, in what order and
 * how often. Recorder components append notes such as "a:awake" to a journal that the test holds,
 * and the test compares it with the expected list after waking, stepping, hiding or destroying
 * something. Small behaviours defined beside the tests act from inside a callback: they destroy
 * objects, throw or register themselves. Waking happens as objects are made unless a WakeBatch
 * holds it back, while first frames and updates need a Step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "Recorder.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace enginetest;

namespace {
// Empties the shared journal in place, so the recorders go on writing to the same one and the next
// comparison sees just what came after this call.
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
        // Waking is put off until this guard leaves its block, so the whole tree exists before the
        // first awake.
        Engine::WakeBatch batch(e);
        e.CreateObject("a")->AddComponent<Recorder>(j, "a");
        Object* b = e.CreateObject("b");
        b->AddComponent<Recorder>(j, "b");
        e.CreateObject("b-child", b)->AddComponent<Recorder>(j, "c");
        EXPECT_TRUE(j->empty()) << "nothing wakes inside a batch";
    }
    // Awake and enable come as a pair for one component before the next is touched, and a child
    // follows its parent.
    EXPECT_EQ(Take(j), (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable",
                                                 "c:awake", "c:enable"}));
    e.Step(kFrame);
    // Starts run as a round of their own before the first update, so an update may count on the
    // others in the tree having started.
    EXPECT_EQ(Take(j), (std::vector<std::string>{"a:start", "b:start", "c:start", "a:update",
                                                 "b:update", "c:update"}));
    e.Step(kFrame);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"a:update", "b:update", "c:update"}));
}

TEST(Lifecycle, ComponentOnInactiveObjectWakesAndStartsWhenFirstShown) {
    Engine e;
    auto j = NewJournal();
    Object* parent = e.CreateObject("parent");
    // Hidden before the child exists, so the component is added to an inactive object and has no
    // chance to wake.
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
    // The second showing brings enable but neither awake nor start, since both already ran the
    // first time.
    EXPECT_EQ(Take(j), (std::vector<std::string>{"c:enable", "c:update"})) << "start runs once";
    // One update for each of the two frames in which the object was visible; the hidden frames add
    // none.
    EXPECT_EQ(rec->updates, 2);
}

TEST(Lifecycle, DisabledComponentIsWokenButNotStarted) {
    Engine e;
    auto j = NewJournal();
    Object* o = e.CreateObject("o");
    Recorder* rec = nullptr;
    {
        // Without the batch, AddComponent would wake and enable the component before
        // SetEnabled(false) could be called, and an enable note would appear.
        Engine::WakeBatch batch(e);
        rec = o->AddComponent<Recorder>(j, "r");
        rec->SetEnabled(false);
    }
    e.Step(kFrame);
    // Awake depends on the object being active, not on the component being enabled; enable and
    // start wait for the switch below.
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
            // Destroy only marks the target here, which is why the reference still reads as
            // present on the next line.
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
    // The victim comes before the killer in scene order, so it had its update in this frame before
    // it was marked.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "v:update"), 1);
}

TEST(Lifecycle, DestroyAfterDelayAndImmediately) {
    Engine e;
    Object* later = e.CreateObject("later");
    Object* now = e.CreateObject("now");
    Ref<Object> laterRef(later), nowRef(now);
    // Due after 30 frames of 1/60 s; the 29 frames below reach 0.483 s, one short of it.
    e.Destroy(later, 0.5);
    e.DestroyImmediate(now);
    EXPECT_FALSE(nowRef);
    for (int i = 0; i < 29; ++i) e.Step(kFrame);
    EXPECT_TRUE(laterRef) << "0.483 s";
    e.Step(kFrame);
    EXPECT_FALSE(laterRef) << "0.5 s";
}

// A wake step that destroys its own object at once, woken at the end of a batch, when its object
// is first shown and as a copy is adopted: the engine goes on with the rest of the world.
TEST(Lifecycle, AWakeStepMayDestroyItsOwnObjectAtOnce) {
    struct SelfDestroying : Behaviour<SelfDestroying> {
        // Removes the object while the engine is still in the middle of waking it, so the engine
        // cannot assume after an Awake that the object or its other components are there.
        void Awake() override { engine().DestroyImmediate(&object()); }
    };
    Engine e;
    auto j = NewJournal();
    Ref<Object> doomed, hiddenParent;
    {
        Engine::WakeBatch batch(e);
        Object* d = e.CreateObject("doomed");
        d->AddComponent<SelfDestroying>();
        // Sits behind the self-destroying component on the same object and must not be woken; the
        // journal below has no note from it.
        d->AddComponent<Recorder>(j, "same-object");
        doomed = d;
        e.CreateObject("after")->AddComponent<Recorder>(j, "after");
        Object* p = e.CreateObject("hidden parent");
        p->SetActive(false);
        // Its parent is hidden, so it sleeps through the end of the batch and destroys itself when
        // the parent is shown.
        e.CreateObject("child", p)->AddComponent<SelfDestroying>();
        hiddenParent = p;
    }
    EXPECT_FALSE(doomed);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"after:awake", "after:enable"}));
    hiddenParent->SetActive(true);
    EXPECT_TRUE(hiddenParent);
    EXPECT_EQ(hiddenParent->childCount(), 0);
    Object* copied = e.CreateTemplate("copied");
    copied->AddComponent<SelfDestroying>();
    // Gives the copy a child, so there is still something below the root when the root removes
    // itself.
    e.CreateObject("inside the copy", copied);
    e.Instantiate(*copied);  // the copy is gone as it is adopted
    e.Step(kFrame);
    // The two roots are "after" and "hidden parent"; the template does not count as one, and the
    // copy is gone.
    EXPECT_EQ(e.roots().size(), 2u);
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

TEST(Lifecycle, EveryWayOfEndingDisablesThenDestroys) {
    struct Ending {
        const char* how;
        // Takes the owning pointer by reference because one of the endings deletes the engine
        // itself.
        std::function<void(std::unique_ptr<Engine>&, Object& victim)> end;
    };
    const std::vector<Ending> endings = {
        {"destroy its object",
         [](auto& e, Object& v) {
             e->Destroy(&v);
             e->Step(kFrame);
         }},
        {"destroy the component",
         [](auto& e, Object& v) {
             e->Destroy(v.GetComponent<Recorder>());
             e->Step(kFrame);
         }},
        {"destroy its parent",
         [](auto& e, Object& v) {
             e->Destroy(v.parent());
             e->Step(kFrame);
         }},
        {"destroy it immediately", [](auto& e, Object& v) { e->DestroyImmediate(&v); }},
        {"delayed destroy",
         [](auto& e, Object& v) {
             // 0.01 s is shorter than one frame of 1/60 s, so a single step is enough to make it
             // due.
             e->Destroy(&v, 0.01);
             e->Step(kFrame);
         }},
        {"switch scenes", [](auto& e, Object&) { e->StartFirstScene(0); }},
        {"delete the engine", [](auto& e, Object&) { e.reset(); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.how);
        auto e = std::make_unique<Engine>();
        // An empty builder, so the case that switches scenes has a scene 0 to go to that adds
        // nothing.
        e->SetSceneList({[](Engine&) {}});
        auto j = NewJournal();
        Object* victim = e->CreateObject("victim", e->CreateObject("parent"));
        victim->AddComponent<Recorder>(j, "v");
        e->Step(kFrame);
        // Drops the awake, enable, start and first update notes, so what remains was caused by the
        // ending.
        j->clear();
        ending.end(e, *victim);
        std::erase(*j, "v:update");  // a delayed destroy lets its last frame run
        // The test holds the journal outside the engine, so it can be read even after the case
        // that deletes the engine.
        EXPECT_EQ(*j, (std::vector<std::string>{"v:disable", "v:destroy"}));
    }
}

TEST(Lifecycle, DisableComesOncePerEnableAndDestroyOnlyAfterAWake) {
    Engine e;
    auto j = NewJournal();
    Object* hidden = e.CreateObject("hidden");
    hidden->AddComponent<Recorder>(j, "h");
    e.Step(kFrame);
    // This is where the one disable of "h" is written; the clear below drops it, so a second
    // disable at destruction would show up.
    hidden->SetActive(false);
    Object* neverShown = e.CreateObject("never");
    // Deactivated before it gets the component, which therefore goes from creation to destruction
    // without an awake and owes no destroy note.
    neverShown->SetActive(false);
    neverShown->AddComponent<Recorder>(j, "n");
    j->clear();
    e.Destroy(hidden);
    e.Destroy(neverShown);
    e.Step(kFrame);
    EXPECT_EQ(*j, (std::vector<std::string>{"h:destroy"}))
        << "hidden was disabled when it was hidden; never was never woken";
}

namespace {
// Destroys its target in its own first frame, before the target's first frame comes.
struct StartKiller : Behaviour<StartKiller> {
    Ref<Object> target;
    // Runs in the round of first frames, so a target later in scene order is already marked when
    // its own turn comes.
    void Start() override { engine().Destroy(target.Get()); }
};
// A first-wins copy: destroys its own object when it wakes.
struct SelfDestroying : Behaviour<SelfDestroying> {
    // The deferred Destroy, so the object and its other components exist until the frame ends,
    // though already marked.
    void Awake() override { engine().Destroy(&object()); }
};
}  // namespace

TEST(Lifecycle, AComponentPendingDestroyGetsNoFirstFrame) {
    struct Case {
        const char* how;
        std::function<void(Engine&, Object& victim)> doom;
    };
    const std::vector<Case> cases = {
        {"destroyed before the frame", [](Engine& e, Object& v) { e.Destroy(&v); }},
        {"component destroyed before the frame",
         [](Engine& e, Object& v) { e.Destroy(v.GetComponent<Recorder>()); }},
        {"destroyed by a component that wakes first",
         [](Engine&, Object& v) { v.AddComponent<SelfDestroying>(); }},
        {"destroyed by an earlier component's first frame",
         [](Engine& e, Object& v) {
             e.CreateObject("killer")->AddComponent<StartKiller>()->target = &v;
             v.SetAsLastSibling();  // the killer comes first in scene order
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Engine e;
        auto j = NewJournal();
        Object* victim = e.CreateObject("victim");
        {
            // Holds the waking back until `doom` has run, so the victim can be marked before it
            // has woken at all.
            Engine::WakeBatch batch(e);
            victim->AddComponent<Recorder>(j, "v");
            c.doom(e, *victim);
        }
        e.Step(kFrame);
        e.Step(kFrame);
        // Being marked does not stop awake and enable, so disable and destroy follow to match
        // them; start and update are missing. The second step adds nothing more.
        EXPECT_EQ(*j, (std::vector<std::string>{"v:awake", "v:enable", "v:disable", "v:destroy"}));
    }
}

namespace {
// A handler for std::exception does not catch a thrown int, so the engine needs a second path for
// it, and both kinds are tried at each callback.
enum class Throws { Exception, Value };
[[noreturn]] void Throw(Throws kind) {
    if (kind == Throws::Exception) throw std::runtime_error("boom");
    throw 42;
}

// Throws from the one callback it is told.
struct Thrower : Behaviour<Thrower> {
    // `at` is compared with the name of each callback; when none matches, the component throws
    // only from its routine or from a call made on its behalf.
    Thrower(std::string step, Throws thrown) : at(std::move(step)), kind(thrown) {}
    std::string at;
    Throws kind;
    void Awake() override {
        if (at == "Awake") Throw(kind);
    }
    void Start() override {
        if (at == "Start") Throw(kind);
    }
    void Update() override {
        if (at == "Update") Throw(kind);
    }
    Routine ThrowNextFrame() {
        // Suspends first, so the throw comes when the engine resumes the routine in a frame and
        // not inside StartRoutine.
        co_await NextFrame();
        Throw(kind);
    }
};

// Does nothing unless a case sets `at` and adds it to the engine; the cases about components leave
// it unregistered.
struct ThrowingSystem : System {
    std::string at;
    Throws kind = Throws::Exception;
    void BeginFrame(Engine&) override {
        if (at == "BeginFrame") Throw(kind);
    }
    void EndFrame(Engine&) override {
        if (at == "EndFrame") Throw(kind);
    }
};
}  // namespace

TEST(Lifecycle, WhateverACallbackThrowsIsLoggedAndTheFrameGoesOn) {
    struct Case {
        const char* callback;
        // Just the beginning of the line is compared, so the name of the object or system that
        // follows is left open.
        std::string logged;  // the start of the error line
        std::function<void(Engine&, Throws, ThrowingSystem&)> arm;
    };
    auto thrower = [](Engine& e, std::string at, Throws kind) {
        // Added with no batch open, so a throwing Awake fires inside this call; the caller must
        // still get its pointer back.
        return e.CreateObject("bad")->AddComponent<Thrower>(std::move(at), kind);
    };
    const std::vector<Case> cases = {
        {"Awake", "Awake of", [&](Engine& e, Throws k, auto&) { thrower(e, "Awake", k); }},
        {"Start", "Start of", [&](Engine& e, Throws k, auto&) { thrower(e, "Start", k); }},
        {"Update", "Update of", [&](Engine& e, Throws k, auto&) { thrower(e, "Update", k); }},
        {"routine", "A timed routine of",
         [&](Engine& e, Throws k, auto&) {
             auto* t = thrower(e, "", k);
             t->StartRoutine(t->ThrowNextFrame());
         }},
        {"delayed call", "Delayed call 'Boom' of",
         [&](Engine& e, Throws k, auto&) {
             thrower(e, "", k)->Invoke("Boom", 0, [k] { Throw(k); });
         }},
        {"system BeginFrame", "BeginFrame of",
         [](Engine& e, Throws k, ThrowingSystem& s) {
             s.at = "BeginFrame";
             s.kind = k;
             e.AddSystem(&s);
         }},
        {"system EndFrame", "EndFrame of",
         [](Engine& e, Throws k, ThrowingSystem& s) {
             s.at = "EndFrame";
             s.kind = k;
             e.AddSystem(&s);
         }},
        {"scene builder", "Building scene 0",
         [](Engine& e, Throws k, auto&) {
             e.SetSceneList({[k](Engine& en) {
                 en.CreateObject("built");
                 Throw(k);
             }});
             e.StartFirstScene(0);
             // A failing builder is not rolled back: the object made before the throw can still be
             // found.
             EXPECT_NE(e.Find("built"), nullptr) << "what was built before the error stays";
         }},
    };
    for (const auto& c : cases)
        for (Throws kind : {Throws::Exception, Throws::Value}) {
            SCOPED_TRACE(std::string(c.callback) +
                         (kind == Throws::Exception ? ", an exception" : ", the value 42"));
            // Declared before the engine, so it is destroyed after it; the engine holds a plain
            // pointer to it in two of the cases.
            ThrowingSystem system;
            Engine e;
            log::LogCapture capture;
            auto j = NewJournal();
            // Covers the cases that throw while being set up, Awake and the scene builder, as well
            // as the ones that wait for a step.
            EXPECT_NO_THROW(c.arm(e, kind, system));
            // Made after the bad object and so later in scene order: its updates show that the
            // frame went past the failure to the components behind it.
            auto* good = e.CreateObject("good")->AddComponent<Recorder>(j, "g");
            for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(e.Step(kFrame));
            EXPECT_EQ(good->updates, 3) << "every frame went on";
            std::string reason = kind == Throws::Exception
                                     ? "failed: boom"
                                     : "failed: it threw something that is not an exception";
            auto lines = capture.Lines();
            // At least one matching line is enough, because a throwing Update, BeginFrame or
            // EndFrame can log again on each of the three frames.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const log::LogLine& l) {
                                        return l.level == spdlog::level::err &&
                                               l.text.starts_with(c.logged) &&
                                               l.text.ends_with(reason);
                                    }))
                << "no error line starting '" << c.logged << "' and ending '" << reason << "'";
        }
}

namespace {
struct Single : Behaviour<Single> {
    // One reference for the whole process, shared by every engine and test that uses this type.
    static inline Ref<Single> instance;
    int starts = 0;
    void Awake() override {
        if (instance) {
            // The return matters as much as the Destroy: without it this copy would overwrite the
            // reference to the first one.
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
    // With no batch open, each component wakes as it is added, so "one" has registered before
    // "two" looks.
    auto* second = e.CreateObject("two")->AddComponent<Single>();
    e.Step(kFrame);
    // `second` is left alone from here on, as its object went at the end of the step.
    EXPECT_EQ(Single::instance.Get(), first);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(e.roots().size(), 1u);
    (void)second;
    // Clears the static reference while its engine still exists, so the next user of the type
    // starts with none.
    Single::instance.Reset();
}

TEST(Lifecycle, ASingleInstanceReferenceReadsAbsentOnceItsEngineIsGone) {
    auto first = std::make_unique<Engine>();
    first->CreateObject("one")->AddComponent<Single>();
    first->Step(kFrame);
    ASSERT_TRUE(Single::instance);
    first.reset();
    EXPECT_FALSE(Single::instance) << "no reset needed between engines";

    Engine second;
    // If the reference still read as present here, this copy would take itself for a duplicate and
    // be destroyed by the step below.
    auto* next = second.CreateObject("one again")->AddComponent<Single>();
    second.Step(kFrame);
    EXPECT_EQ(Single::instance.Get(), next) << "the next engine's copy registers and lives";
    EXPECT_EQ(next->starts, 1);
}

namespace {
// Runs `then` when it hears the application's pause or resume.
struct OnPause : Behaviour<OnPause> {
    std::function<void(bool)> then;
    // Calls `then` without checking it, so it has to be set before the first pause; an empty
    // std::function throws when called.
    void OnApplicationPause(bool paused) override { then(paused); }
};
}  // namespace

TEST(Lifecycle, ThePauseReachesTheLiveComponentsInSceneOrderOncePerChange) {
    Engine e;
    auto j = NewJournal();
    e.CreateObject("a")->AddComponent<Recorder>(j, "a");
    Object* b = e.CreateObject("b");
    b->AddComponent<Recorder>(j, "b");
    e.CreateObject("b-child", b)->AddComponent<Recorder>(j, "c");
    Object* hidden = e.CreateObject("hidden");
    hidden->AddComponent<Recorder>(j, "hidden");
    // Hidden after waking, and "off" below is disabled after waking: both are alive but not
    // active, and neither may appear in the lists below.
    hidden->SetActive(false);
    e.CreateObject("off")->AddComponent<Recorder>(j, "off")->SetEnabled(false);
    Object* gone = e.CreateObject("gone");
    gone->AddComponent<Recorder>(j, "gone");
    // The first to hear it removes a later listener, which then hears nothing.
    b->AddComponent<OnPause>()->then = [&](bool paused) {
        // Only on the pause: by the time of the resume, `gone` points to an object that no longer
        // exists.
        if (paused) e.DestroyImmediate(gone);
    };
    // Lets the components have their first frame before the journal is cleared, so the notes that
    // follow come from the pause alone.
    e.Step(kFrame);
    j->clear();

    EXPECT_FALSE(e.applicationPaused());
    e.ApplicationPause(true);
    // The recorder on "b" precedes the listener, so "b:pause" comes first. The listener then
    // removes "gone", whose disable and destroy fall in the middle of the round, and the round
    // goes on to "c" without a pause for "gone".
    EXPECT_EQ(Take(j), (std::vector<std::string>{"a:pause", "b:pause", "gone:disable",
                                                 "gone:destroy", "c:pause"}));
    EXPECT_TRUE(e.applicationPaused());
    e.ApplicationPause(true);
    EXPECT_TRUE(j->empty()) << "a repeat of the state is ignored";
    e.ApplicationPause(false);
    EXPECT_EQ(Take(j), (std::vector<std::string>{"a:resume", "b:resume", "c:resume"}));
    EXPECT_FALSE(e.applicationPaused());
}
