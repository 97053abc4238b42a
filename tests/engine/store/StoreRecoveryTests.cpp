// The store under hostile conditions: a killed process, damaged files, a folder it cannot use,
// and writes the database refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/core/Files.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"
#include "tests/support/Garbage.h"

using engine::Store;
using engine::log::LogCapture;
using storetest::TempDir;
using testsupport::Garbage;
namespace fs = std::filesystem;

namespace {

// Overwrites bytes in place from offset `at` and leaves the rest of the file as it was, which lets
// a test damage only part of a database.
void WriteFile(const std::string& path, const std::string& bytes, std::streamoff at = 0) {
    // Opening for reading as well keeps the existing contents but fails if there is no file; the
    // second open then creates one.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(path, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files in `dir` whose names start with `prefix`, other than the live store's own.
std::vector<std::string> FilesAside(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test.
        if (name.rfind(prefix, 0) == 0) out.push_back(entry.path().string());
    }
    return out;
}

// Another connection holding the store's write lock until Release (or the end of its scope), so
// every write of the store meanwhile is refused.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for its
        // first write and refuse nobody until then. If either call fails, held() is false, which
        // the tests assert before relying on the lock.
        held_ = sqlite3_open(path.c_str(), &other_) == SQLITE_OK &&
                sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() { Release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    bool held() const { return held_; }
    void Release() {
        // Makes a second call harmless, so a test can release early and the destructor still runs.
        // It looks at the handle and not at held_, because SQLite can hand out a connection that
        // needs closing even when opening failed.
        if (!other_) return;
        sqlite3_exec(other_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other_);
        other_ = nullptr;
        held_ = false;
    }

private:
    sqlite3* other_ = nullptr;
    bool held_ = false;
};

}  // namespace

TEST(StoreRecovery, WritesSurviveTheProcessBeingKilledRightAfter) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return from here, or it would carry on running the test program as a
    // second copy.
    if (child == 0) {
        engine::log::SetConsoleLevel(spdlog::level::off);
        auto store = Store::Open(path);
        store->SetInt("curReachedlevel", 17);
        store->SetString("sc_remote_config", "{\"v\":1}");
        raise(SIGKILL);  // no destructor, no close, no checkpoint
        _exit(0);
    }
    int status = 0;
    // The file is reopened only once the child is gone, and the signal is checked so that a child
    // that ended in some other way cannot pass for a killed one.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = Store::Open(path);
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->GetInt("curReachedlevel"), 17);
    EXPECT_EQ(store->GetString("sc_remote_config"), "{\"v\":1}");
}

TEST(StoreRecovery, DamagedFilesAreMovedAsideAndReplaced) {
    struct Damage {
        const char* name;
        void (*apply)(const std::string& path);
    };
    const Damage damages[] = {
        {"garbage bytes", [](const std::string& path) { WriteFile(path, Garbage(3000)); }},
        {"sqlite header, garbage pages",
         [](const std::string& path) {
             {
                 // The inner scope closes the store before the file is read, so that SQLite has
                 // moved the rows from its write-ahead log into the main file.
                 auto store = Store::Open(path);
                 // 300 values of 100 bytes are 30000 bytes, well over the 16384 asserted below, so
                 // plenty of pages remain to be damaged.
                 for (int i = 0; i < 300; ++i) {
                     store->SetString("key" + std::to_string(i), std::string(100, 'v'));
                 }
             }
             std::string intact = engine::ReadFile(path).value();
             ASSERT_GT(intact.size(), 4096u * 4);
             // The first 8192 bytes stay valid and everything after them is replaced. The file
             // still looks like a database, so the damage shows only when its pages are read.
             WriteFile(path, Garbage(intact.size() - 4096 * 2), 4096 * 2);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        TempDir dir;
        const std::string path = dir / "prefs.db";
        damage.apply(path);
        // Taken before the store sees the file, for the comparison with the copy moved aside.
        const std::string damaged = engine::ReadFile(path).value();

        LogCapture log;
        {
            auto store = Store::Open(path);
            EXPECT_TRUE(log.Contains(spdlog::level::err, path)) << "the error names the file";
            ASSERT_TRUE(store->persistent());
            // The second kind of damage did write key1, so its absence shows that a new store was
            // started, not the old one partly read.
            EXPECT_FALSE(store->HasKey("key1"));
            store->SetInt("SaveLlMax", 5);
        }
        std::vector<std::string> aside = FilesAside(dir.path(), "prefs.db.corrupt-");
        // Exactly one file must have been moved aside; this also guards the index on the next
        // line.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(engine::ReadFile(aside[0]).value(), damaged)
            << "the bad file is kept, byte for byte";
        EXPECT_EQ(Store::Open(path)->GetInt("SaveLlMax"), 5) << "the fresh store is on disk";
    }
}

TEST(StoreRecovery, AFolderThatCannotHoldTheFileFallsBackToMemory) {
    TempDir dir;
    // A plain file in place of the parent folder makes creating the database fail whatever rights
    // the user running the tests has.
    WriteFile(dir / "blocker", "a file where a folder should be");
    LogCapture log;
    auto store = Store::Open(dir / "blocker/prefs.db");
    EXPECT_FALSE(store->persistent());
    EXPECT_TRUE(log.Contains(spdlog::level::err, "progress will not be kept"));
    store->SetInt("SaveLlMax", 3);
    store->SetString("name", "x");
    EXPECT_EQ(store->GetInt("SaveLlMax"), 3);
    EXPECT_EQ(store->All().size(), 2u);
    // The file in the way must be neither replaced nor moved aside.
    EXPECT_EQ(engine::ReadFile(dir / "blocker").value(), "a file where a folder should be");
}

TEST(StoreRecovery, RefusedWritesAreKeptAndSavedOnceTheFileTakesThem) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    auto store = Store::Open(path);
    // One key to overwrite, one to delete and one to leave alone while the file is locked.
    store->SetInt("kept", 1);
    store->SetInt("doomed", 2);
    store->SetInt("cleared", 3);

    WriteLock lock(path);
    ASSERT_TRUE(lock.held());
    {
        LogCapture log;
        store->SetInt("kept", 10);
        store->SetString("new", "value");
        store->DeleteKey("doomed");
        store->RetryUnsaved();
        // Three refused changes and a retry give a single error, which names "kept", the first key
        // refused.
        EXPECT_EQ(log.Count(spdlog::level::err), 1) << "one line for as long as it lasts";
        EXPECT_TRUE(log.Contains(spdlog::level::err, "\"kept\""));
    }
    EXPECT_EQ(store->GetInt("kept"), 10);
    EXPECT_EQ(store->GetString("new"), "value");
    EXPECT_FALSE(store->HasKey("doomed"));
    EXPECT_EQ(store->GetInt("cleared"), 3);
    // Listing merges the waiting changes with the rows on file: "doomed" is hidden, "new" is
    // added, and in key order "kept" comes second with its new value.
    ASSERT_EQ(store->All().size(), 3u);  // cleared, kept, new
    EXPECT_EQ(store->All()[1].intValue, 10);
    // The deletion counts as well: "kept", "new" and "doomed" are waiting.
    EXPECT_EQ(store->unsavedCount(), 3u);

    // This clear is refused by the file too, yet reads must at once act as if it had happened,
    // hiding "cleared", which is still on disk.
    store->DeleteAll();
    store->SetInt("afterClear", 4);
    EXPECT_FALSE(store->HasKey("cleared"));
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(store->All()[0].key, "afterClear");

    // Once the lock is gone the next write saves everything that waited, in order of effect:
    // the clear, then what came after it.
    lock.Release();
    store->SetInt("later", 5);
    EXPECT_EQ(store->unsavedCount(), 0u);
    store.reset();
    auto reopened = Store::Open(path);
    // Neither the old rows nor the changes made before the clear may come back; only the two later
    // writes remain.
    ASSERT_EQ(reopened->All().size(), 2u);
    EXPECT_EQ(reopened->GetInt("afterClear"), 4);
    EXPECT_EQ(reopened->GetInt("later"), 5);
}

TEST(StoreRecovery, AfterALongLockTheFrameSavesWithinASecond) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    auto store = Store::Open(path);
    WriteLock lock(path);
    ASSERT_TRUE(lock.held());
    store->SetInt("muted", 1);
    ASSERT_EQ(store->unsavedCount(), 1u);
    // Tries come after 1, 2, 4 ... frames, but never more than 64 apart.
    for (int frame = 0; frame < 600; ++frame) store->RetryUnsaved();
    EXPECT_EQ(store->unsavedCount(), 1u);
    lock.Release();
    // A try may have failed just before the release, leaving a full gap of 64 to wait; 65 calls
    // cover that.
    for (int frame = 0; frame < 65 && store->unsavedCount() > 0; ++frame) store->RetryUnsaved();
    EXPECT_EQ(store->unsavedCount(), 0u) << "saved within the longest gap once the lock is gone";
}

TEST(StoreRecovery, AWriteWaitsAMomentForAnotherWritersLockBeforeKeepingItsValue) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    auto store = Store::Open(path);
    WriteLock lock(path);
    ASSERT_TRUE(lock.held());
    // Only a lower bound, which no load on the machine can break: the write did wait for the
    // lock (an ordinary writer's commit is over within that time) instead of giving up at once.
    const auto start = std::chrono::steady_clock::now();
    // Nothing releases the lock meanwhile, so this blocks for the store's whole wait and then
    // returns with the value kept in memory.
    store->SetInt("muted", 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(4));
    EXPECT_EQ(store->unsavedCount(), 1u);
    lock.Release();
}
