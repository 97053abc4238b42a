/*
 * Exercises the object tree: copying templates, placement through parents and anchors, lookup,
 * sibling order, and what an object may do outside a world. CreateObject puts an object straight
 * into an engine's world, whereas Object::Create makes a detached one that can join a tree later
 * through SetParent. Calls that are refused do not throw but only log, so those tests read a
 * LogCapture and then check that the tree is unchanged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Recorder.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace enginetest;

namespace {
// One field for each case a copy has to treat differently: a ref that must be re-aimed, a ref that
// must stay, refs held in a vector, and a plain value.
struct Holder : Behaviour<Holder> {
    Ref<Object> inside;   // points inside the template tree
    Ref<Object> outside;  // points elsewhere
    std::vector<Ref<Object>> list;
    int value = 0;
};
}  // namespace

TEST(Objects, TemplateCopyIsDeepAndReaimsInnerRefs) {
    Engine e;
    auto j = NewJournal();
    Object* elsewhere = e.CreateObject("elsewhere");
    Object* tmpl = e.CreateTemplate("tmpl");
    tmpl->tag = "level";
    auto a = Object::Create("a");
    auto b = Object::Create("b");
    Object* aRaw = a.get();
    Object* bRaw = b.get();
    // The order of these two calls makes a child 0 and b child 1, which the index checks on the
    // copy rely on.
    a->SetParent(tmpl);
    b->SetParent(tmpl);
    auto* h = tmpl->AddComponent<Holder>();
    h->inside = aRaw;
    h->outside = elsewhere;
    h->list = {Ref<Object>(aRaw), Ref<Object>(bRaw)};
    h->value = 7;
    // The copied Recorder writes to this same journal, so the steps of the copy show up in j.
    bRaw->AddComponent<Recorder>(j, "b");
    EXPECT_TRUE(j->empty()) << "templates are never woken";

    Object* copy = e.Instantiate(*tmpl, Vec3{2, 3, 0}, 0);
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->tag, "level");
    EXPECT_EQ(copy->childCount(), 2);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_NE(hc, h);
    EXPECT_EQ(hc->value, 7);
    // An inner ref must lead to the copy's own first child. Had it been copied as it stands, it
    // would still point at aRaw in the template.
    EXPECT_EQ(hc->inside.Get(), copy->GetChild(0));
    EXPECT_EQ(hc->outside.Get(), elsewhere);
    EXPECT_EQ(hc->list[1].Get(), copy->GetChild(1));
    EXPECT_EQ(h->inside.Get(), aRaw) << "the template keeps its own refs";
    // One awake and one enable, although two Recorders now exist: both entries come from the copy.
    // There is no "b:start", as no frame has been stepped.
    EXPECT_EQ(*j, (std::vector<std::string>{"b:awake", "b:enable"}));
    EXPECT_FLOAT_EQ(copy->position().x, 2);
    EXPECT_FLOAT_EQ(copy->GetChild(0)->position().y, 3);
}

TEST(Objects, WorldPositionFollowsParentsAndAnchors) {
    Engine e;
    Object* root = e.CreateObject("root");
    root->localPosition = {10, 0, 0};
    root->localScale = {2, 2, 1};
    root->localRotation = 90;
    Object* child = e.CreateObject("child", root);
    child->localPosition = {1, 0, 0};
    // Scale, then rotation, then translation: (1, 0) doubled is (2, 0), turned by 90 degrees it is
    // (0, 2), and adding the root's (10, 0) gives (10, 2).
    Vec3 p = child->position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);

    Object* panel = e.CreateObject("panel");
    panel->size = {100, 50};
    Object* corner = e.CreateObject("corner", panel);
    corner->anchor = {1, 1};  // the panel's top-right corner
    // The panel's area is centred on its position, here the origin, so its corner lies half the
    // size away: 100 / 2 = 50 and 50 / 2 = 25.
    EXPECT_NEAR(corner->position().x, 50, 1e-5);
    EXPECT_NEAR(corner->position().y, 25, 1e-5);

    // Takes a world position, so the root's transform has to be undone: (4, 5) minus (10, 0) is
    // (-6, 5), turned back by 90 degrees (5, 6), and halved (2.5, 3) as the local position.
    child->SetPosition({4, 5, 0});
    EXPECT_NEAR(child->position().x, 4, 1e-5);
    EXPECT_NEAR(child->position().y, 5, 1e-5);
}

TEST(Objects, ReparentKeepsWorldPlacement) {
    Engine e;
    Object* a = e.CreateObject("a");
    a->localPosition = {5, 5, 0};
    a->localScale = {0.5f, 0.5f, 1};
    Object* b = e.CreateObject("b");
    b->localPosition = {1, 2, 0};
    // Without a second argument the world placement is kept and the local values change: the
    // position becomes ((1 - 5) / 0.5, (2 - 5) / 0.5) = (-8, -6) and the scale 1 / 0.5 = 2.
    b->SetParent(a);
    EXPECT_NEAR(b->position().x, 1, 1e-5);
    EXPECT_NEAR(b->position().y, 2, 1e-5);
    EXPECT_NEAR(b->localScale.x, 2, 1e-5);
    EXPECT_EQ(e.roots().size(), 1u);
    // A null parent makes b a root again. Only the number of roots is checked here, not where b
    // ends up.
    b->SetParent(nullptr, false);
    EXPECT_EQ(e.roots().size(), 2u);
}

TEST(Objects, FindByTagTypeNameAndPath) {
    Engine e;
    auto j = NewJournal();
    Object* a = e.CreateObject("a");
    Object* hidden = e.CreateObject("hidden");
    hidden->tag = "unfinished";
    hidden->SetActive(false);
    Object* shown = e.CreateObject("shown", a);
    shown->tag = "unfinished";
    auto* rec = e.CreateObject("panel", a)->AddComponent<Recorder>(j, "p");
    EXPECT_EQ(e.FindWithTag("unfinished"), shown) << "inactive objects are not found";
    // Two objects carry the tag, so a count of 1 shows that the inactive one is left out of the
    // list as well.
    EXPECT_EQ(e.FindObjectsWithTag("unfinished").size(), 1u);
    EXPECT_EQ(e.FindObjectOfType<Recorder>(), rec);
    // The engine's search reaches below the roots: panel is a child of a.
    EXPECT_EQ(e.Find("panel"), &rec->object());
    EXPECT_EQ(a->Find("panel"), &rec->object());
    EXPECT_EQ(a->Find("nope/x"), nullptr);
    EXPECT_EQ(e.FindWithTag("none"), nullptr);
}

TEST(Objects, LayersAndSiblingOrder) {
    Engine e;
    Object* p = e.CreateObject("p");
    Object* x = e.CreateObject("x", p);
    Object* y = e.CreateObject("y", p);
    x->layer = 10;
    EXPECT_EQ(x->SiblingIndex(), 0);
    // Moves x from index 0 to the end, so y drops to index 0. The layer set above must survive the
    // move.
    x->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(0), y);
    EXPECT_EQ(p->GetChild(1), x);
    // An index past the last child gives null.
    EXPECT_EQ(p->GetChild(2), nullptr);
    EXPECT_EQ(x->layer, 10);
}

namespace {
// Beat never ends by itself, so StartRoutine is handed a routine that would still be waiting had
// it been accepted.
struct Pulse : Behaviour<Pulse> {
    Routine Beat() {
        for (;;) co_await NextFrame();
    }
};
}  // namespace

TEST(Objects, CallsThatNeedAWorldAreLoggedAndIgnoredOutsideOne) {
    log::LogCapture capture;
    auto x = Object::Create("x");
    auto* pulse = x->AddComponent<Pulse>();
    auto loose = std::make_shared<Pulse>();  // on no object at all
    // The name serves both as the trace label and as the start of the expected message, so it must
    // match the name the engine logs.
    struct Call {
        const char* name;
        std::function<void()> call;
    };
    // IsInvoking must also return something when it is refused, and its entry checks that the
    // answer is false.
    const std::vector<Call> calls = {
        {"SetAsLastSibling", [&] { x->SetAsLastSibling(); }},
        {"StartRoutine", [&] { pulse->StartRoutine(pulse->Beat()); }},
        {"StopAllRoutines", [&] { pulse->StopAllRoutines(); }},
        {"Invoke", [&] { pulse->Invoke("Later", 1, [] {}); }},
        {"CancelInvoke", [&] { pulse->CancelInvoke("Later"); }},
        {"IsInvoking", [&] { EXPECT_FALSE(pulse->IsInvoking("Later")); }},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        // Emptied before each call, so that a message left by an earlier one cannot satisfy the
        // check.
        capture.Clear();
        c.call();
        EXPECT_TRUE(capture.Contains(spdlog::level::err, std::string(c.name) +
                                                             " on 'x' was ignored: the object is "
                                                             "in no engine's world"));
    }
    capture.Clear();
    // With no object there is no name to report, hence a message of its own without the quoted
    // name.
    loose->Invoke("Later", 1, [] {});
    EXPECT_TRUE(
        capture.Contains(spdlog::level::err, "Invoke was ignored: the component is on no object"));

    // What needs no world keeps working on a detached tree (templates are built this way).
    capture.Clear();
    auto a = Object::Create("a");
    auto b = Object::Create("b");
    a->SetParent(x.get());
    b->SetParent(x.get());
    a->SetAsLastSibling();
    // a was added before b and then moved behind it. This works without an engine because a has a
    // parent that holds its siblings, which x lacked when the same call was refused above.
    EXPECT_EQ(x->GetChild(1), a.get());
    EXPECT_EQ(a->SiblingIndex(), 1);
    EXPECT_EQ(x->SiblingIndex(), 0);
    x->SetActive(false);
    pulse->SetEnabled(false);
    EXPECT_FALSE(x->activeSelf());
    EXPECT_EQ(capture.Count(spdlog::level::err), 0);
}

TEST(Objects, AnObjectInAWorldCannotBeMovedOutOfIt) {
    Engine e;
    Engine other;
    log::LogCapture capture;
    Object* o = e.CreateObject("o");
    auto detached = Object::Create("detached");
    Object* foreign = other.CreateObject("foreign");
    // One target lies in no world and the other in a different engine's. Both calls must leave o a
    // root of e and add no child to the target.
    o->SetParent(detached.get());
    o->SetParent(foreign);
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_EQ(o->engine(), &e);
    EXPECT_EQ(e.roots().size(), 1u);
    EXPECT_EQ(detached->childCount(), 0);
    EXPECT_EQ(foreign->childCount(), 0);
    EXPECT_TRUE(capture.Contains(spdlog::level::err, "Cannot parent 'o' under 'detached'"));
    EXPECT_TRUE(capture.Contains(spdlog::level::err, "Cannot parent 'o' under 'foreign'"));

    detached->SetParent(o);  // a detached tree may join a world
    // Joining changes the engine of the detached object itself. The test's own pointer still leads
    // to that object, now the first child of o.
    EXPECT_EQ(detached->engine(), &e);
    EXPECT_EQ(o->GetChild(0), detached.get());
}
