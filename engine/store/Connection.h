#pragma once
// The SQLite side of the store: one open database with the prefs table and its prepared
// statements. Internal to engine/store.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store_detail {

// How long a write waits for another connection (another copy of the game, a backup tool) to
// release its lock. A commit of a few keys takes well under a millisecond, so 5 ms outlasts any
// ordinary writer while costing at most a third of a 60 Hz frame; a longer holder makes the
// write fail, and the store keeps the value and tries again on later frames.
inline constexpr int kWriteBusyTimeoutMs = 5;
// Opening runs before the first frame and a refused open costs the run its saving, so it waits
// longer.
inline constexpr int kOpenBusyTimeoutMs = 250;

// Why a database could not be set up.
enum class OpenFailure {
    None,
    BadFile,      // not a database, damaged, or tables of another program: worth moving aside
    Unavailable,  // no permission, busy, out of space or memory: the file itself may be fine
};

// ReadWrite creates the file and the table when missing; ReadOnly never creates, changes or
// moves anything on disk (a store without the table reads as empty).
enum class OpenMode { ReadWrite, ReadOnly };

class Connection;

struct OpenResult {
    std::unique_ptr<Connection> connection;  // null on failure
    OpenFailure failure = OpenFailure::None;
    std::string message;  // SQLite's explanation of the failure
};

struct ReadResult {
    enum Kind { Absent, Found, Unreadable } kind = Absent;  // Unreadable: logged already
    Value value;
};

// Changes to write together: a cleared table first (when `clear`), then each key's latest value
// (an empty optional deletes the key).
struct Changes {
    bool clear = false;
    std::map<std::string, std::optional<Value>> values;
    bool empty() const { return !clear && values.empty(); }
};

class Connection {
public:
    // Opens the database at `path` (":memory:" for memory) and checks that it is a store.
    static OpenResult Open(const std::string& path, OpenMode mode = OpenMode::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ReadResult Read(const std::string& key);
    std::vector<std::pair<std::string, Value>> ReadAll();
    // Writes every change in one transaction: all of them are saved or none. A failure carries
    // SQLite's reason.
    Result<void> Commit(const Changes& changes);
    // How long a write waits for another connection's lock before it is refused.
    void SetBusyTimeout(int milliseconds);
    // True when SQLite refuses every write (a read-only open, or a file the user cannot write).
    bool readOnly() const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

    explicit Connection(sqlite3* db) : db_(db) {}
    int Setup(OpenMode mode, std::string& message);
    int Prepare(const char* sql, Statement& out);
    Result<void> Run(sqlite3_stmt* statement);
    Result<void> Apply(const Changes& changes);
    std::string lastError() const;

    sqlite3* db_;
    std::string path_;
    Statement read_, readAll_, write_, delete_, deleteAll_, begin_, commit_, rollback_;
};

}  // namespace engine::store_detail
