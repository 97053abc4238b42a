/*
 * Checks the store's ordinary behaviour: typed values under string keys, defaults for absent keys,
 * deletion, listing order and the choice of data folder. Tests about lasting values write in an
 * inner scope, let the store close there, then open the same path again, so what they read comes
 * from the file. The others use a store in memory, which needs no folder. The folder test changes
 * the process's environment and puts it back at the end.
 */
#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "TempDir.h"
#include "engine/log/Log.h"

using engine::Store;
using engine::StoreEntry;
using engine::log::LogCapture;
using storetest::TempDir;

namespace {

// The journal mode SQLite reports for a file, read through a connection of its own.
std::string JournalMode(const std::string& path) {
    // Stays null if no connection could be made, and closing a null handle does nothing, so the
    // single close at the end serves every path. A failure gives an empty mode, which no
    // expectation accepts.
    sqlite3* db = nullptr;
    std::string mode;
    // Read-only, so looking can neither create a missing file nor change its mode.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
        if (s && sqlite3_step(s) == SQLITE_ROW) {
            // The text belongs to the statement and is gone once that is finalized, so it is
            // copied first.
            mode = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return mode;
}

}  // namespace

TEST(Store, ValuesSurviveClosingAndReopening) {
    TempDir dir;
    const std::string path = dir / "nested/folders/prefs.db";  // parents do not exist yet
    {
        auto store = Store::Open(path);
        ASSERT_TRUE(store->persistent());
        store->SetInt("SaveLlMax", 42);
        // Both ends of the int range must come back unchanged.
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetString("sc_remote_config", R"({"data":{"indexShowAds":3}})");
        store->SetString("empty", "");
        store->SetString("unicode", "Grüße, 世界");
        // The length is given because a plain literal would stop at the zero byte. The store has
        // to save and read text by length, or this would come back as "a".
        store->SetString("nul", std::string("a\0b", 3));
        store->SetInt("SaveLlMax", 43);  // overwrite
    }
    // WAL mode is recorded in the database file itself, so it can still be seen after the store
    // has closed.
    EXPECT_EQ(JournalMode(path), "wal");
    auto store = Store::Open(path);
    EXPECT_EQ(store->GetInt("SaveLlMax"), 43);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetString("sc_remote_config"), R"({"data":{"indexShowAds":3}})");
    EXPECT_TRUE(store->HasKey("empty"));
    // An empty string that was stored is a value, so the default must not replace it.
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("unicode"), "Grüße, 世界");
    EXPECT_EQ(store->GetString("nul"), std::string("a\0b", 3));
}

TEST(Store, AbsentKeysReadAsTheDefault) {
    auto store = Store::OpenMemory();
    EXPECT_FALSE(store->HasKey("isRate"));
    EXPECT_EQ(store->GetInt("isRate"), 0);
    EXPECT_EQ(store->GetInt("keyIsOpenPushLog", 1), 1);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "fallback"), "fallback");
    store->SetInt("zero", 0);
    EXPECT_TRUE(store->HasKey("zero"));
    EXPECT_EQ(store->GetInt("zero", 7), 0) << "a stored 0 is not the default";
}

TEST(Store, ReadingTheOtherKindGivesTheDefaultAndWarns) {
    auto store = Store::OpenMemory();
    store->SetString("text", "12");
    store->SetInt("number", 12);
    // Started after the writes, so the count of two below covers just the two mismatched reads.
    LogCapture log;
    // The text "12" would parse as a number, but the store does not convert between kinds: the
    // caller gets its own default.
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetString("number", "none"), "none");
    EXPECT_EQ(log.Count(spdlog::level::warn), 2);
    EXPECT_TRUE(log.Contains(spdlog::level::warn, "\"text\""));
    EXPECT_TRUE(log.Contains(spdlog::level::warn, "\"number\""));

    store->SetInt("text", 5);  // a write replaces the kind too
    EXPECT_EQ(store->GetInt("text"), 5);
}

TEST(Store, DeleteKeyAndDeleteAllLastAcrossReopening) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    {
        auto store = Store::Open(path);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetString("c", "three");
        store->DeleteKey("b");
        // Deleting a key that does not exist is allowed and leaves the other keys alone.
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetInt("b", -1), -1);
    }
    {
        auto store = Store::Open(path);
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_TRUE(store->HasKey("c"));
        // Clears rows that an earlier session wrote, not just those set through this store; the
        // write that follows must outlast the clear.
        store->DeleteAll();
        EXPECT_TRUE(store->All().empty());
        store->SetInt("after", 9);
    }
    auto store = Store::Open(path);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 9);
}

TEST(Store, KeysCarryingSqlAreJustKeys) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    // Keys that would end a quoted string, read as a parameter or act as wildcards if they were
    // pasted into a statement.
    const std::vector<std::string> keys = {
        "x'); DROP TABLE prefs;--",       "\"; DELETE FROM prefs; --", "' OR '1'='1", "?1", "%_*",
        "pushDownloaded_com.example.app",
    };
    {
        auto store = Store::Open(path);
        store->SetInt("SaveLlMax", 7);
        // Each value is built from its own key, so a row stored or found under the wrong key shows
        // up.
        for (const std::string& key : keys) store->SetString(key, key + "!");
        // Pasted into a WHERE clause this key would be true for every row and empty the table; as
        // a plain key it removes one.
        store->DeleteKey("' OR '1'='1");
    }
    auto store = Store::Open(path);
    EXPECT_EQ(store->GetInt("SaveLlMax"), 7) << "the table and its other rows survive";
    for (const std::string& key : keys) {
        if (key == "' OR '1'='1") {
            EXPECT_FALSE(store->HasKey(key));
        } else {
            EXPECT_EQ(store->GetString(key), key + "!") << key;
        }
    }
    // Six keys, less the deleted one, plus SaveLlMax, make six again.
    EXPECT_EQ(store->All().size(), keys.size());  // one key deleted, SaveLlMax added
}

TEST(Store, AllListsEveryKeyInKeyOrder) {
    auto store = Store::OpenMemory();
    store->SetInt("muted", 1);
    store->SetString("b", "text");
    store->SetInt("a", -3);
    store->SetInt("B", 4);  // upper case sorts before lower case
    store->SetInt("gone", 5);
    store->DeleteKey("gone");
    std::vector<StoreEntry> all = store->All();
    // Stops the test here on a wrong count, since the lines below index up to 3.
    ASSERT_EQ(all.size(), 4u);
    // Keys compare by byte value: 'B' is 0x42, 'a' is 0x61 and 'b' is 0x62. Ignoring case would
    // put "a" first.
    EXPECT_EQ(all[0].key, "B");
    EXPECT_EQ(all[1].key, "a");
    EXPECT_FALSE(all[1].isText);
    EXPECT_EQ(all[1].intValue, -3);
    EXPECT_EQ(all[2].key, "b");
    EXPECT_TRUE(all[2].isText);
    EXPECT_EQ(all[2].textValue, "text");
    EXPECT_EQ(all[3].key, "muted");
    EXPECT_EQ(all[3].intValue, 1);
}

TEST(Store, DefaultDataDirFollowsXdgThenHome) {
    // Copies the value, because the pointer from getenv may not survive a later setenv, and keeps
    // an unset variable apart from an empty one so that each can be restored as it was.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            setenv(name, v->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    const auto xdg = saved("XDG_DATA_HOME");
    const auto home = saved("HOME");

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(engine::DefaultDataDir("someapp"), "/data/xdg/someapp");
    // An empty variable counts as unset, so the folder under HOME is used instead of "/someapp".
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(engine::DefaultDataDir("someapp"), "/home/player/.local/share/someapp");
    setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute: ignored
    EXPECT_EQ(engine::DefaultDataDir("someapp"), "/home/player/.local/share/someapp");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::DefaultDataDir("someapp"), "/home/player/.local/share/someapp");
    unsetenv("HOME");
    // With neither variable set, the result is a folder relative to the working directory.
    EXPECT_EQ(engine::DefaultDataDir("someapp"), "someapp-data");

    // The environment is shared by the whole process, so later tests would see these changes. The
    // checks above are all EXPECT, which do not leave the test early, so a failed one still gets
    // here.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
