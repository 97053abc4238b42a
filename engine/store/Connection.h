#pragma once
// The SQLite side of the store: one open database with the prefs table and its prepared
// statements. Internal to engine/store.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store_detail {

// Why a database could not be set up.
enum class OpenFailure {
    None,
    BadFile,      // not a database, corrupt, or cannot be opened: worth moving aside
    Unavailable,  // busy, locked, out of space or memory: the file itself may be fine
};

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

class Connection {
public:
    // Opens (creating if missing) the database at `path` (":memory:" for memory) and checks it.
    static OpenResult Open(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ReadResult Read(const std::string& key);
    std::vector<std::pair<std::string, Value>> ReadAll();
    // Each is committed when it returns; a failure carries SQLite's reason.
    Result<void> Write(const std::string& key, const Value& value);
    Result<void> Delete(const std::string& key);
    Result<void> DeleteAll();

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

    explicit Connection(sqlite3* db) : db_(db) {}
    int Setup(std::string& message);
    int Prepare(const char* sql, Statement& out);
    Result<void> Run(sqlite3_stmt* statement);
    std::string lastError() const;

    sqlite3* db_;
    std::string path_;
    Statement read_, readAll_, write_, delete_, deleteAll_;
};

}  // namespace engine::store_detail
