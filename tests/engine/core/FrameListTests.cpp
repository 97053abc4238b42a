// The engine keeps lists of what each frame touches instead of walking the tree. These tests
// change the tree in every way it can change and check the frame against a plain walk of it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Recorder.h"

using namespace engine;
using namespace enginetest;

namespace {

// The labels of the live recorders in scene order, found by walking the tree, leaving out the
// objects waiting for their destruction: what the frame's lists must agree with.
std::vector<std::string> WalkedOrder(const Engine& e) {
    std::vector<std::string> out;
    e.WalkActive([&](Object& o) {
        if (o.IsPendingDestroy()) return;
        for (auto* r : o.GetComponents<Recorder>())
            if (r->IsActiveAndEnabled()) out.push_back(r->label);
    });
    return out;
}

// The labels whose per-frame step ran, in the order it ran, and the journal emptied.
std::vector<std::string> Updated(Journal& j) {
    std::vector<std::string> out;
    const std::string suffix = ":update";
    for (auto& note : *j)
        if (note.size() > suffix.size() && note.ends_with(suffix))
            out.push_back(note.substr(0, note.size() - suffix.size()));
    j->clear();
    return out;
}

std::vector<std::string> Labels(const std::vector<Recorder*>& live) {
    std::vector<std::string> out;
    for (auto* r : live) out.push_back(r->label);
    return out;
}

// Runs a callback in its per-frame step.
class OnUpdate : public Behaviour<OnUpdate> {
public:
    std::function<void()> then;

protected:
    void Update() override {
        if (then) then();
    }
};

// A component with no per-frame step of its own.
class Still : public Behaviour<Still> {};

// a (a1, a2 (a2x)), b (b1), c; each with a recorder named after it. Scene 0 builds it, with
// `kept` kept across scenes; scene 1 builds "d" (d1).
struct Fixture {
    Engine e;
    Journal j = NewJournal();
    std::map<std::string, Object*> o;

    Fixture() {
        e.SetSceneList({[this](Engine& en) {
                            auto make = [&](const char* name, Object* parent) {
                                Object* made = en.CreateObject(name, parent);
                                made->AddComponent<Recorder>(j, name);
                                o[name] = made;
                                return made;
                            };
                            Object* a = make("a", nullptr);
                            make("a1", a);
                            make("a2x", make("a2", a));
                            make("b1", make("b", nullptr));
                            make("c", nullptr);
                            en.DontDestroyOnLoad(o["b"]);
                        },
                        [this](Engine& en) {
                            Object* d = en.CreateObject("d");
                            d->AddComponent<Recorder>(j, "d");
                            en.CreateObject("d1", d)->AddComponent<Recorder>(j, "d1");
                        }});
        e.StartFirstScene(0);
        e.Step(kFrame);
        j->clear();
    }
    Recorder* rec(const char* name) { return o[name]->GetComponent<Recorder>(); }
};

}  // namespace

TEST(FrameLists, EveryChangeOfTheTreeKeepsTheFrameInSceneOrder) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;
        bool atFrameEnd = false;  // it takes effect at the end of the next frame
    };
    const Case cases[] = {
        {"nothing changes", [](Fixture&) {}},
        {"a subtree deactivated", [](Fixture& f) { f.o["a2"]->SetActive(false); }},
        {"a subtree deactivated and shown again",
         [](Fixture& f) {
             f.o["a"]->SetActive(false);
             f.e.Step(kFrame);
             f.o["a"]->SetActive(true);
         }},
        {"a component disabled", [](Fixture& f) { f.rec("b")->SetEnabled(false); }},
        {"a component disabled and enabled again",
         [](Fixture& f) {
             f.rec("a1")->SetEnabled(false);
             f.e.Step(kFrame);
             f.rec("a1")->SetEnabled(true);
         }},
        {"a subtree destroyed at the end of the frame", [](Fixture& f) { f.e.Destroy(f.o["a"]); },
         true},
        {"a subtree destroyed at once", [](Fixture& f) { f.e.DestroyImmediate(f.o["a2"]); }},
        {"a component destroyed", [](Fixture& f) { f.e.Destroy(f.rec("b1")); }, true},
        {"moved under a later root", [](Fixture& f) { f.o["a1"]->SetParent(f.o["c"]); }},
        {"moved up to the root", [](Fixture& f) { f.o["a2x"]->SetParent(nullptr); }},
        {"moved to the end of its siblings",
         [](Fixture& f) {
             f.o["a"]->SetAsLastSibling();
             f.o["a1"]->SetAsLastSibling();
         }},
        {"a component added", [](Fixture& f) { f.o["a1"]->AddComponent<Recorder>(f.j, "a1+"); }},
        {"an object made under the first root",
         [](Fixture& f) { f.e.CreateObject("new", f.o["a"])->AddComponent<Recorder>(f.j, "new"); }},
        {"a copy of a subtree", [](Fixture& f) { f.e.Instantiate(*f.o["b"], f.o["a2"]); }},
        {"the scene switched", [](Fixture& f) { f.e.LoadScene(1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const std::uint64_t before = f.e.structureVersion();
        c.change(f);
        f.j->clear();
        if (c.atFrameEnd) {
            EXPECT_EQ(f.e.structureVersion(), before) << "nothing has changed yet";
            f.e.Step(kFrame);
            f.j->clear();
        }
        if (std::string(c.name) != "nothing changes") {
            EXPECT_GT(f.e.structureVersion(), before) << "the change is counted";
        }
        // Two frames: the list made after the change, and the same list kept.
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            auto expected = WalkedOrder(f.e);
            EXPECT_EQ(Labels(f.e.LiveComponentsOf<Recorder>()), expected);
            f.e.Step(kFrame);
            EXPECT_EQ(Updated(f.j), expected);
        }
    }
}

TEST(FrameLists, AFrameWithoutChangesLeavesTheStructureAlone) {
    Fixture f;
    const std::uint64_t before = f.e.structureVersion();
    f.o["a"]->localPosition = {3, 4, 0};  // moving is no change of structure
    f.o["a"]->name = "renamed";
    f.e.Step(kFrame);
    f.e.Step(kFrame);
    EXPECT_EQ(f.e.structureVersion(), before);
}

TEST(FrameLists, WhatAStepChangesTakesEffectAsBefore) {
    Fixture f;
    Object* made = nullptr;
    f.o["a"]->AddComponent<OnUpdate>()->then = [&] {
        if (made) return;
        f.e.Destroy(f.o["b"]);            // at the end of the frame: its step is skipped now
        f.e.DestroyImmediate(f.o["a2"]);  // gone at once, with a2x
        f.o["c"]->SetActive(false);       // later in the frame: no step for it
        made = f.e.CreateObject("made");
        made->AddComponent<Recorder>(f.j, "made");
    };
    f.e.Step(kFrame);
    EXPECT_EQ(Updated(f.j), (std::vector<std::string>{"a", "a1"}));
    f.e.Step(kFrame);
    EXPECT_EQ(*f.j,
              (std::vector<std::string>{"made:start", "a:update", "a1:update", "made:update"}))
        << "what a step made starts on the next frame";
}

TEST(FrameLists, AComponentWithoutAPerFrameStepIsCalledOnceAndThenNoMore) {
    Fixture f;
    const std::size_t recorders = f.e.stepCount();
    EXPECT_EQ(recorders, 7u);
    Still* still = f.o["a1"]->AddComponent<Still>();
    EXPECT_EQ(f.e.stepCount(), recorders + 1) << "not known yet";
    f.e.Step(kFrame);
    EXPECT_EQ(f.e.stepCount(), recorders);
    still->SetEnabled(false);
    still->SetEnabled(true);
    f.o["a1"]->AddComponent<Recorder>(f.j, "late");
    EXPECT_EQ(f.e.stepCount(), recorders + 1) << "it is not called again after a rebuild";
    f.rec("b")->SetEnabled(false);
    f.o["a2"]->SetActive(false);
    EXPECT_EQ(f.e.stepCount(), recorders - 2);
}
