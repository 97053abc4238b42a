// The single-instance references: which copy is registered when a second one wakes.
#include "PlayHarness.h"

#include "game/HandHints.h"

using namespace playtest;

// Each case starts a harness that already holds one copy, adds a second on a new object and checks
// which one is registered. With firstWins true, as for GameData, the first stays and the
// newcomer's object goes; with false, as for LineDetector, the newcomer takes over and both
// objects live on.
TEST(Registration, ASecondCopyDestroysItselfOrReplacesTheFirst) {
    using Vorlicket::GameMgr;
    using Vorlicket::HandHints;
    using Vorlicket::LineDetector;
    using Vorlicket::GameData::GameData;
    struct Case {
        const char* what;
        std::function<engine::Component*(engine::Object&)> addCopy;
        std::function<engine::Component*()> registered;
        bool firstWins;
    } cases[] = {
        {"DrawLineCtr", [](engine::Object& o) { return o.AddComponent<DrawLineCtr>(); },
         [] { return DrawLineCtr::Instance(); }, true},
        {"GameData", [](engine::Object& o) { return o.AddComponent<GameData>(); },
         [] { return GameData::Ins.Get(); }, true},
        {"HandHints", [](engine::Object& o) { return o.AddComponent<HandHints>(); },
         [] { return HandHints::ins.Get(); }, true},
        {"LineDetector", [](engine::Object& o) { return o.AddComponent<LineDetector>(); },
         [] { return LineDetector::Ins.Get(); }, false},
        {"GameMgr", [](engine::Object& o) { return o.AddComponent<GameMgr>(); },
         [] { return GameMgr::Instance(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayHarness h;
        engine::Component* first = c.registered();
        ASSERT_NE(first, nullptr);
        // Both objects are held by Ref because the test asks afterwards whether they still exist:
        // a Ref to a destroyed object reads as false, where a plain pointer would dangle.
        engine::Ref<engine::Object> firstObject(&first->object());
        engine::Ref<engine::Object> copyObject(h.engine().CreateObject("Copy"));
        engine::Component* copy = c.addCopy(*copyObject);  // wakes at once
        engine::Component* expected = c.firstWins ? first : copy;
        // Registration is checked before the next frame, as it is settled while the copy wakes.
        // The loser's object is looked for only after a frame has run.
        EXPECT_EQ(c.registered(), expected);
        h.Frames(1);
        EXPECT_EQ(bool(copyObject), !c.firstWins) << "a copy that loses destroys its own object";
        EXPECT_TRUE(firstObject) << "the first is left alone";
        EXPECT_EQ(c.registered(), expected);
    }
}
