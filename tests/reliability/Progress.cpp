#include "tests/reliability/Progress.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>

namespace reliability {

namespace {

using Handle = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

std::string Text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Stores `value` into the progress field that `key` names; false when it is not an integer.
bool Take(Progress& p, std::string_view key, sqlite3_stmt* row) {
    const bool integer = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
    const int value = sqlite3_column_int(row, 1);
    if (key == "isRate") {
        p.isRate = integer && value == 1;
        return true;
    }
    if (key == "isshowrate") {
        p.isshowrate = integer && value == 1;
        return true;
    }
    std::optional<int>* field = key == "curReachedlevel" ? &p.curReachedlevel
                                : key == "reachedlevel"  ? &p.reachedlevel
                                : key == "SaveLlMax"     ? &p.SaveLlMax
                                                         : &p.lvMaxMainSceen;
    if (!integer) return false;
    *field = value;
    return true;
}

std::string Key(const char* name, const std::optional<int>& value) {
    return std::string(name) + " " + (value ? std::to_string(*value) : "absent");
}

// A killed game can leave a write-ahead log that SQLite must replay before it can read, and a
// read-only connection may not replay it ("attempt to write a readonly database"). So the store
// is read from a copy of its files, opened for writing as the game's next start opens it; the
// files themselves stay as the kill left them.
class StoreCopy {
public:
    explicit StoreCopy(const std::string& path) {
        namespace fs = std::filesystem;
        std::error_code ec;
        dir_ = fs::temp_directory_path(ec) /
               ("store-read." + std::to_string(::getpid()) + "." + std::to_string(++made_));
        fs::create_directories(dir_, ec);
        copy_ = (dir_ / fs::path(path).filename()).string();
        copied_ = !ec && fs::copy_file(path, copy_, fs::copy_options::overwrite_existing, ec);
        if (fs::exists(path + "-wal"))
            fs::copy_file(path + "-wal", copy_ + "-wal", fs::copy_options::overwrite_existing, ec);
        copied_ = copied_ && !ec;
    }
    ~StoreCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;
    bool copied() const { return copied_; }
    const std::string& path() const { return copy_; }

private:
    static inline int made_ = 0;
    std::filesystem::path dir_;
    std::string copy_;
    bool copied_ = false;
};

}  // namespace

StoreRead ReadStore(const std::string& path) {
    StoreRead out;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        out.usable = true;
        return out;
    }
    StoreCopy copy(path);
    if (!copy.copied()) {
        out.problem = "cannot copy the store to read it";
        return out;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(copy.path().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Handle db(raw, &sqlite3_close);
    if (rc != SQLITE_OK) {
        out.problem =
            std::string("cannot open: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return out;
    }
    auto query = [&](const char* sql, auto onRow) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) return false;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    };
    std::string check;
    if (!query("PRAGMA integrity_check", [&](sqlite3_stmt* s) { check += Text(s, 0); }) ||
        check != "ok") {
        out.problem = "integrity check: " + (check.empty() ? sqlite3_errmsg(db.get()) : check);
        return out;
    }
    // A kill during the very first start can leave a database without the table; the game
    // makes it on its next start, so it holds nothing yet.
    int tables = 0;
    if (!query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
               [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); })) {
        out.problem = std::string("cannot read the schema: ") + sqlite3_errmsg(db.get());
        return out;
    }
    if (tables == 0) {
        out.usable = true;
        return out;
    }
    std::string badKey;
    const char* sql =
        "SELECT key, value FROM prefs WHERE key IN ('curReachedlevel', 'reachedlevel', "
        "'SaveLlMax', 'lvMaxMainSceen', 'isRate', 'isshowrate')";
    if (!query(sql, [&](sqlite3_stmt* s) {
            std::string key = Text(s, 0);
            if (!Take(out.progress, key, s)) badKey = key;
        })) {
        out.problem = std::string("cannot read the progress: ") + sqlite3_errmsg(db.get());
        return out;
    }
    if (!badKey.empty()) {
        out.problem = badKey + " does not hold an integer";
        return out;
    }
    out.usable = true;
    return out;
}

std::string Inconsistency(const Progress& p) {
    // Absent best-level keys read as 1, as the game reads them; solving level 1 writes only
    // "reachedlevel" (1 is not above the default).
    const int best = p.SaveLlMax.value_or(1);
    const int mainCopy = p.lvMaxMainSceen.value_or(1);
    const int reached = p.reachedlevel.value_or(1);
    if (mainCopy != best) return "lvMaxMainSceen is not SaveLlMax";
    const bool nothingSolved = reached == 1 && best == 1;
    if (!nothingSolved && reached != best + 1) return "reachedlevel is not one past SaveLlMax";
    // The level to open is the best one solved (the next-level button not pressed yet) or the
    // one after it.
    const int solved = p.BestSolved();
    const int open = p.LevelToOpen();
    if (open != std::max(solved, 1) && open != solved + 1)
        return "curReachedlevel is neither the best level solved nor the one after it";
    return "";
}

std::string LostProgress(const Progress& before, int solved, const Progress& now) {
    struct Pair {
        const char* name;
        int before, now;
    };
    for (const Pair& k :
         {Pair{"curReachedlevel", before.LevelToOpen(), now.LevelToOpen()},
          Pair{"reachedlevel", before.reachedlevel.value_or(1), now.reachedlevel.value_or(1)},
          Pair{"SaveLlMax", before.SaveLlMax.value_or(1), now.SaveLlMax.value_or(1)},
          Pair{"lvMaxMainSceen", before.lvMaxMainSceen.value_or(1),
               now.lvMaxMainSceen.value_or(1)}}) {
        if (k.now < k.before)
            return std::string(k.name) + " went back from " + std::to_string(k.before);
    }
    const std::string done =
        " behind the solve of level " + std::to_string(solved) + " that the game reported done";
    if (now.reachedlevel.value_or(1) < solved + 1) return "reachedlevel" + done;
    if (solved >= 2 && now.SaveLlMax.value_or(1) < solved) return "SaveLlMax" + done;
    if (solved >= 2 && now.lvMaxMainSceen.value_or(1) < solved) return "lvMaxMainSceen" + done;
    return "";
}

std::string AheadOfPlay(const Progress& now, int lastPlayed) {
    const std::string played = " ahead of the last level played, " + std::to_string(lastPlayed);
    if (now.SaveLlMax.value_or(1) > std::max(lastPlayed, 1)) return "SaveLlMax" + played;
    if (now.lvMaxMainSceen.value_or(1) > std::max(lastPlayed, 1)) return "lvMaxMainSceen" + played;
    if (now.reachedlevel.value_or(1) > lastPlayed + 1) return "reachedlevel" + played;
    if (now.LevelToOpen() > lastPlayed + 1) return "curReachedlevel" + played;
    return "";
}

std::string Describe(const Progress& p) {
    return Key("SaveLlMax", p.SaveLlMax) + ", " + Key("lvMaxMainSceen", p.lvMaxMainSceen) + ", " +
           Key("reachedlevel", p.reachedlevel) + ", " + Key("curReachedlevel", p.curReachedlevel);
}

}  // namespace reliability
