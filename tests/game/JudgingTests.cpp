// The checker's judgement and the success sequence.
#include "PlayHarness.h"

#include "engine/log/Log.h"
#include "game/MoveWinStar.h"
#include "services/Rv_Interface.h"
#include "shell/LvlMainsceen.h"
#include "shell/MainUI.h"

using namespace playtest;

namespace {
// A stroke with exactly `vertices` vertices (the press point counts twice) along the top side.
std::vector<Vec2> TopSideWith(int vertices) {
    // With 22 vertices the step argument is 20: one vertex is the start of the line and one is the
    // press point's repeat.
    return Line({-1, 1}, {1, 1}, vertices - 2);
}
}  // namespace

// Each row plays the same 22-vertex line over the three targets and changes one bound at a time. A
// limit of 22 accepts it and 21 refuses it. A requirement of 3 accepts three hits and 4 refuses
// them. The row with requirement 0 also shows that more hits than required still solve.
TEST(Judging, HitsAndVertexLimitsAreInclusive) {
    struct Case {
        const char* what;
        float required;
        float maxVertices;
        int vertices;
        bool solves;
    } cases[] = {
        {"hits equal to the requirement", 3, 100, 22, true},
        {"one hit short", 4, 100, 22, false},
        {"vertices equal to the limit", 3, 22, 22, true},
        {"one vertex over", 3, 21, 22, false},
        {"nothing required", 0, 100, 22, true},
    };
    for (const auto& c : cases) {
        PlayHarness h;
        h.checker()._Curtotal = c.required;
        h.checker()._linecount = c.maxVertices;
        h.Stroke(TopSideWith(c.vertices));
        // A harness without stored progress opens level 1, so reaching 2 is the sign of a solve.
        // The resets that follow are expected after failed strokes too, so that one attempt adds
        // nothing to the next.
        EXPECT_EQ(h.mgr()._level == 2, c.solves) << c.what;
        EXPECT_EQ(h.checker().total, 0) << c.what << ": counters return to 0";
        EXPECT_EQ(h.drawer().LineCount, 0) << c.what;
        // The counters must be 0 as soon as the stroke ends, while the drawn line is only required
        // to be gone one frame later.
        h.Frames(1);
        EXPECT_FALSE(h.drawer().currentLine) << c.what << ": the stroke is cleared";
    }
}

TEST(Judging, APointPassedTwiceCountsOnce) {
    PlayHarness h;
    h.checker().curEdgCount = 1000;
    // Over the left target, back and over it again, then to the middle one: 2 of 3 targets.
    auto s = Line({-1, 1}, {-0.6f, 1}, 4);
    auto back = Line({-0.6f, 1.05f}, {-1, 1.05f}, 4);
    // The passes lie at heights 1, 1.05 and 1.1, and the last stops at x 0.1, just beyond the
    // middle target and short of the right one.
    auto again = Line({-1, 1.1f}, {0.1f, 1.1f}, 11);
    s.insert(s.end(), back.begin(), back.end());
    s.insert(s.end(), again.begin(), again.end());
    h.Stroke(s);
    // The same stroke is judged twice. It first fails the level's own requirement, then solves
    // once 2 hits suffice, so the repeated passes over the left target added nothing.
    EXPECT_EQ(h.mgr()._level, 1);
    h.checker()._Curtotal = 2;
    h.Stroke(s);
    EXPECT_EQ(h.mgr()._level, 2);
}

// In the want columns -1 means the key must be absent. On a fresh install the best level defaults
// to 1, and solving level 1 does not exceed it, so only the reached level is written, as 2. With 7
// and 8 stored, solving level 3 changes nothing, while solving level 8 raises them to 8 and 9.
TEST(Judging, SuccessSequenceWritesProgressOnlyWhenGreater) {
    struct Case {
        const char* what;
        int saved, reached, current;
        int wantSaved, wantMain, wantReached;
    } cases[] = {
        {"fresh install solving level 1", 0, 0, 0, -1, -1, 2},
        {"solving below the best", 7, 8, 3, 7, 7, 8},
        {"solving past the best", 7, 8, 8, 8, 8, 9},
    };
    for (const auto& c : cases) {
        PlayHarness h([&](engine::Store& s, Vorlicket::PlaySceneContent&) {
            // A 0 in the table leaves its key unset, so the first row really starts from an empty
            // store.
            if (c.saved) s.SetInt("SaveLlMax", c.saved);
            if (c.saved) s.SetInt("lvMaxMainSceen", c.saved);
            if (c.reached) s.SetInt("reachedlevel", c.reached);
            if (c.current) s.SetInt("curReachedlevel", c.current);
        });
        int level = h.mgr()._level;
        h.Stroke(TopSide());
        EXPECT_EQ(h.mgr()._level, level + 1) << c.what << ": the level number still advances";
        auto stored = [&](const char* key) {
            return h.store().HasKey(key) ? h.store().GetInt(key) : -1;
        };
        EXPECT_EQ(stored("SaveLlMax"), c.wantSaved) << c.what;
        EXPECT_EQ(stored("lvMaxMainSceen"), c.wantMain) << c.what;
        EXPECT_EQ(stored("reachedlevel"), c.wantReached) << c.what;
        EXPECT_EQ(h.data().reachedlevel, c.wantReached) << c.what << ": re-read after the write";
        EXPECT_EQ(h.store().HasKey("curReachedlevel"), c.current != 0)
            << c.what << ": a solve never writes it";
    }
}

TEST(Judging, TheSolvedPictureReplacesTheUnfinishedOne) {
    PlayHarness h;
    // The pointer is taken before the stroke because the solve switches children of this same
    // level object.
    auto* level = h.mgr().newObj.Get();
    ASSERT_NE(level, nullptr);
    h.Stroke(TopSide());
    EXPECT_FALSE(level->Find("Unfinished")->activeSelf());
    EXPECT_FALSE(level->Find("Disappear")->activeSelf());
    EXPECT_TRUE(level->Find("Finished")->activeSelf());
    EXPECT_TRUE(h.drawer()._levelComplete);
    EXPECT_FALSE(h.mgr().isPlaying);
    EXPECT_FALSE(h.checker().isSuggest);
}

TEST(Judging, ALevelWithoutAnUnfinishedPictureStillCompletes) {
    engine::log::LogCapture log;
    PlayHarness h;
    // An inactive picture is not found by the search for an active tagged object, which leads the
    // solve into its warning branch.
    h.mgr().newObj->Find("Unfinished")->SetActive(false);
    h.Stroke(TopSide());
    EXPECT_EQ(h.mgr()._level, 2);
    EXPECT_TRUE(log.Contains(spdlog::level::warn, "no active object tagged \"unfinished\""));
    // At 60 frames a second, 100 frames are about 1.67 s, past the 1.5 s wait for the next-level
    // button.
    h.Frames(100);
    EXPECT_TRUE(Vorlicket::MainUI::Ins->NextLv->activeSelf()) << "the sequence ran to the end";
}

TEST(Lifecycle, PlayTimeIsRoundedHalfToEven) {
    struct Case {
        float seconds;
        int logged;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {0.4f, 0}, {0.5f, 0}, {1.5f, 2}, {2.49f, 2}, {2.51f, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(Vorlicket::RoundHalfToEven(c.seconds), c.logged) << c.seconds;

    PlayHarness h;        // two frames in already
    h.Stroke(TopSide());  // 22 more frames: about 0.4 s of play
    EXPECT_EQ(h.checker().timeLogLine, 0);
    EXPECT_EQ(h.mgr().timeCheckLog, 0);
    EXPECT_FALSE(h.mgr().istime);
}

TEST(Lifecycle, WinStarGlidesToEndAndRests) {
    PlayHarness h;
    engine::Object* starObject = Vorlicket::MainUI::Ins->WinStar.Get();
    EXPECT_FALSE(starObject->activeSelf()) << "hidden until a solve";
    h.Stroke(TopSide());
    EXPECT_TRUE(starObject->activeSelf());
    auto* star = Vorlicket::MoveWinStar::instance.Get();
    ASSERT_NE(star, nullptr) << "woken when first shown";
    EXPECT_TRUE(star->isSacleMark);
    // The position is then compared for exact equality, so the glide has to finish on the end
    // point itself and not merely near it.
    h.Frames(31);  // 0.5 s of glide and one frame more
    EXPECT_FALSE(star->isSacleMark);
    EXPECT_EQ(star->object().localPosition, star->endPos->localPosition);
    EXPECT_EQ(star->time, 0);
}

TEST(Lifecycle, NextLevelButtonWaitsOneAndAHalfSeconds) {
    PlayHarness h;
    auto* next = Vorlicket::MainUI::Ins->NextLv.Get();
    EXPECT_FALSE(next->activeSelf());
    h.Stroke(TopSide());
    // 88 frames are about 1.47 s and two more make 1.5 s, which brackets the moment the button
    // appears.
    h.Frames(88);
    EXPECT_FALSE(next->activeSelf());
    h.Frames(2);
    EXPECT_TRUE(next->activeSelf());
}

TEST(Lifecycle, TheSceneOpensTheStoredLevel) {
    PlayHarness h([](engine::Store& s, Vorlicket::PlaySceneContent& c) {
        s.SetInt("curReachedlevel", 17);
        // The list counts from 0, so level 17 reads entry 16. Giving it template 2 separates the
        // two numbers: the caption must say 17 while the object is named after the template.
        c.catalogue.indexRandom[16] = 2;  // level 17 alone shows template 2
    });
    EXPECT_EQ(h.mgr()._level, 17);
    EXPECT_EQ(h.data().LevelLoad, 17);
    EXPECT_EQ(h.data().curReachedlevel, 17);
    EXPECT_EQ(Vorlicket::MainUI::Ins->Leveltext->text, "LEVEL 17");
    ASSERT_TRUE(h.mgr().newObj);
    EXPECT_EQ(h.mgr().newObj->name, "level2");
    EXPECT_TRUE(h.mgr().istime);
}

TEST(Lifecycle, FreshInstallOpensLevelOneWithDefaults) {
    PlayHarness h;
    EXPECT_EQ(h.mgr()._level, 1);
    EXPECT_EQ(h.data().SaveLlMax, 1);
    EXPECT_EQ(h.data().reachedlevel, 1);
    EXPECT_EQ(Vorlicket::LvlMainsceen::ins->lvMaxMainSceen, 1);
}
