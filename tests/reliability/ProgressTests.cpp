// The rules the kill harness holds a store to, on the states an in-order play can and cannot
// leave, and the read-only read of a real store file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "tests/reliability/Progress.h"

namespace {

using reliability::Progress;

// SaveLlMax, lvMaxMainSceen, reachedlevel, curReachedlevel; 0 is absent.
Progress State(int best, int mainCopy, int reached, int open) {
    auto key = [](int v) { return v ? std::optional<int>(v) : std::nullopt; };
    Progress p;
    p.SaveLlMax = key(best);
    p.lvMaxMainSceen = key(mainCopy);
    p.reachedlevel = key(reached);
    p.curReachedlevel = key(open);
    return p;
}

TEST(KillHarnessRules, AcceptEveryStepOfAnInOrderPlayAndNothingBetweenAStepsWrites) {
    struct Case {
        Progress p;
        bool consistent;
    };
    const Case cases[] = {
        {State(0, 0, 0, 0), true},       // fresh install
        {State(0, 0, 2, 0), true},       // level 1 solved: 1 is not above the default best
        {State(0, 0, 2, 2), true},       // and the next-level button pressed
        {State(88, 88, 89, 88), true},   // level 88 solved
        {State(88, 88, 89, 89), true},   // and the next-level button pressed
        {State(88, 87, 88, 88), false},  // killed after the first write of a solve
        {State(88, 88, 88, 88), false},  // killed before its last write
        {State(2, 0, 0, 2), false},      // the first write of level 2's solve only
        {State(88, 88, 89, 90), false},  // opens a level past the one reached
        {State(88, 88, 89, 87), false},  // opens a level behind the best solved
        {State(0, 0, 0, 3), false},      // opens level 3 with nothing solved
    };
    for (const Case& c : cases)
        EXPECT_EQ(reliability::Inconsistency(c.p).empty(), c.consistent)
            << reliability::Describe(c.p);
}

TEST(KillHarnessRules, ProgressNeverFallsBehindWhatWasCommittedNorRunsAheadOfPlay) {
    const Progress start = State(5, 5, 6, 6);
    EXPECT_EQ(reliability::LostProgress(start, 0, start), "");
    EXPECT_EQ(reliability::LostProgress(start, 7, State(7, 7, 8, 7)), "");
    EXPECT_NE(reliability::LostProgress(start, 0, State(5, 5, 6, 5)), "") << "went back";
    EXPECT_NE(reliability::LostProgress(start, 0, State(0, 0, 0, 0)), "") << "store emptied";
    EXPECT_NE(reliability::LostProgress(start, 7, State(6, 6, 7, 7)), "") << "solve 7 reported";
    EXPECT_NE(reliability::LostProgress(start, 7, State(7, 6, 8, 7)), "") << "one copy behind";

    EXPECT_EQ(reliability::AheadOfPlay(State(9, 9, 10, 10), 9), "");
    EXPECT_NE(reliability::AheadOfPlay(State(10, 10, 11, 10), 9), "");
    EXPECT_NE(reliability::AheadOfPlay(State(9, 9, 10, 11), 9), "");
}

TEST(KillHarnessRules, ReadsAStoreWithoutWritingItAndRefusesADamagedOne) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kill-rules-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / "prefs.db").string();

    reliability::StoreRead none = reliability::ReadStore(file);
    EXPECT_TRUE(none.usable);
    EXPECT_FALSE(fs::exists(file)) << "reading created the file";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // A start killed before it made the table leaves a database with nothing in it.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    reliability::StoreRead empty = reliability::ReadStore(file);
    EXPECT_TRUE(empty.usable) << empty.problem;
    EXPECT_EQ(
        reliability::Describe(empty.progress),
        "SaveLlMax absent, lvMaxMainSceen absent, reachedlevel absent, curReachedlevel absent");
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                           "INSERT INTO prefs VALUES ('SaveLlMax', 4), ('lvMaxMainSceen', 4),"
                           "('reachedlevel', 5), ('isRate', 1), ('muted', 'text');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    reliability::StoreRead read = reliability::ReadStore(file);
    ASSERT_TRUE(read.usable) << read.problem;
    EXPECT_EQ(reliability::Describe(read.progress),
              "SaveLlMax 4, lvMaxMainSceen 4, reachedlevel 5, curReachedlevel absent");
    EXPECT_TRUE(read.progress.isRate);
    EXPECT_FALSE(read.progress.isshowrate);

    fs::resize_file(file, 1000);  // cut through the first page
    EXPECT_FALSE(reliability::ReadStore(file).usable);
    fs::remove_all(dir);
}

}  // namespace
