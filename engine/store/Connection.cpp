#include "engine/store/Connection.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/log/Log.h"

namespace engine::store_detail {

namespace {

// Values of another kind (a real, a blob, an integer beyond 32 bits) can only come from an edit
// outside the game; they read as absent.
std::optional<Value> ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(statement, column);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return Value(static_cast<int>(v));
        }
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(statement, column);
            auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            if (!text) return Value(std::string());
            return Value(std::string(reinterpret_cast<const char*>(text), bytes));
        }
        default:
            return std::nullopt;
    }
}

// Every statement is reset and its bindings cleared when its use ends, so texts can be bound
// without a copy (SQLITE_STATIC, spelled nullptr) and a failed step never leaves a read open.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : statement_(statement) {}
    ~Use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), nullptr, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return sqlite3_bind_int(statement, index, *number);
    }
    return BindText(statement, index, std::get<std::string>(value));
}

// Runs one statement to its end; `firstValue` receives the first column of the first row.
int Query(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(raw, 0);
        if (first && firstValue && text) *firstValue = reinterpret_cast<const char*>(text);
        first = false;
    }
    sqlite3_finalize(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The table exactly as the store creates it; SQLite keeps this text in its schema.
constexpr const char* kPrefsTableSql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)";
constexpr const char* kPrefsIndexName = "sqlite_autoindex_prefs_1";
// Not a SQLite code: the file is a database, but not one this store wrote.
constexpr int kForeignSchema = 0x10000;

OpenFailure Classify(int rc) {
    if (rc == kForeignSchema) return OpenFailure::BadFile;
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenFailure::BadFile;
        default:  // permissions, locks, a full disk: the file may be intact
            return OpenFailure::Unavailable;
    }
}

// Anything beyond the prefs table and its key index (a CHECK, a trigger, a view, another table or
// index) was put there by someone else and may refuse or change the store's writes. Sets
// `hasTable` when the prefs table is there; `foreign` names the first thing that does not belong.
int CheckSchema(sqlite3* db, bool& hasTable, std::string& foreign) {
    sqlite3_stmt* raw = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT type, name, sql FROM main.sqlite_schema", -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    hasTable = false;
    auto text = [raw](int column) {
        const unsigned char* value = sqlite3_column_text(raw, column);
        return value ? std::optional<std::string>(reinterpret_cast<const char*>(value))
                     : std::nullopt;
    };
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string type = text(0).value_or(""), name = text(1).value_or("");
        std::optional<std::string> sql = text(2);
        if (type == "table" && name == "prefs" && sql == kPrefsTableSql) {
            hasTable = true;
        } else if (type == "table" && name == "prefs" && foreign.empty()) {
            foreign = "table prefs in another shape";
        } else if (!(type == "index" && name == kPrefsIndexName && !sql) && foreign.empty()) {
            foreign = type + " " + name;
        }
    }
    sqlite3_finalize(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A read-only URI for `path`. Immutable when no write-ahead log lies beside the file: then the
// whole store is in the file itself, and SQLite needs no lock file (which it could not create in
// a read-only folder, and which a read-only open must not create anyway).
std::string ReadOnlyUri(const std::string& path) {
    std::string uri = path.rfind('/', 0) == 0 ? "file://" : "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            auto byte = static_cast<unsigned char>(c);
            uri += {'%', hex[byte >> 4], hex[byte & 15]};
        } else {
            uri += c;
        }
    }
    std::error_code ec;
    const bool logged = std::filesystem::exists(path + "-wal", ec);
    return uri + (logged ? "?mode=ro" : "?mode=ro&immutable=1");
}

}  // namespace

void Connection::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

OpenResult Connection::Open(const std::string& path, OpenMode mode) {
    sqlite3* raw = nullptr;
    int rc = mode == OpenMode::ReadWrite
                 ? sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr)
                 : sqlite3_open_v2(ReadOnlyUri(path).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Owns the handle even when opening failed: SQLite wants it closed either way.
    std::unique_ptr<Connection> connection(new Connection(raw));
    connection->path_ = path;
    std::string message;
    if (rc == SQLITE_OK) {
        rc = connection->Setup(mode, message);
    } else {
        message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    }
    if (rc == SQLITE_OK) return {std::move(connection), OpenFailure::None, ""};
    return {nullptr, Classify(rc), message};
}

int Connection::Setup(OpenMode mode, std::string& message) {
    auto fail = [&](int rc) {
        message = sqlite3_errmsg(db_);
        return rc;
    };
    // Opening happens before the first frame, so it may wait a little longer for a lock.
    SetBusyTimeout(kOpenBusyTimeoutMs);
    if (mode == OpenMode::ReadWrite) {
        // Write-ahead logging with synchronous=NORMAL: each write appends its committed
        // transaction to the -wal file and returns without an fsync. That survives the process
        // being killed at any point (the data is in the operating system's hands); only a power
        // cut can lose the last writes. The game writes from the frame loop, which must never
        // wait on the disk.
        std::string journal;
        int rc = Query(db_, "PRAGMA journal_mode=WAL", &journal);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) return fail(rc);
        if (path_ != ":memory:" && journal != "wal") {
            log::Warning("Store: {} is not in write-ahead mode ({}); writes stay transactional",
                         path_, journal.empty() ? sqlite3_errmsg(db_) : journal);
        }
        if ((rc = Query(db_, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) return fail(rc);
    }
    bool hasTable = false;
    std::string foreign;
    if (int rc = CheckSchema(db_, hasTable, foreign); rc != SQLITE_OK) return fail(rc);
    if (!foreign.empty()) {
        message = "not this game's store (it holds the " + foreign + ")";
        return kForeignSchema;
    }
    if (!hasTable) {
        // No declared type on `value`: SQLite keeps each value's own kind (integer or text). A
        // read-only store without the table is an empty one: the table lives in memory.
        const bool temporary = mode == OpenMode::ReadOnly;
        if (temporary && Query(db_, "PRAGMA temp_store=MEMORY", nullptr) != SQLITE_OK)
            return fail(SQLITE_ERROR);
        std::string create = kPrefsTableSql;
        if (temporary) create.insert(std::string("CREATE ").size(), "TEMP ");
        if (int rc = Query(db_, create.c_str(), nullptr); rc != SQLITE_OK) return fail(rc);
    }
    // A damaged page may hide anywhere; reading the whole (small) file once at start finds it
    // before the game relies on it.
    std::string check;
    if (int rc = Query(db_, "PRAGMA quick_check", &check); rc != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        message = "integrity check failed: " + check;
        return SQLITE_CORRUPT;
    }
    int rc;
    if ((rc = Prepare("SELECT value FROM prefs WHERE key = ?1", read_)) ||
        (rc = Prepare("SELECT key, value FROM prefs ORDER BY key", readAll_)) ||
        (rc = Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", write_)) ||
        (rc = Prepare("DELETE FROM prefs WHERE key = ?1", delete_)) ||
        (rc = Prepare("DELETE FROM prefs", deleteAll_)) ||
        (rc = Prepare("BEGIN IMMEDIATE", begin_)) || (rc = Prepare("COMMIT", commit_)) ||
        (rc = Prepare("ROLLBACK", rollback_))) {
        return fail(rc);
    }
    SetBusyTimeout(kWriteBusyTimeoutMs);
    return SQLITE_OK;
}

void Connection::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

bool Connection::readOnly() const {
    return sqlite3_db_readonly(db_, "main") == 1;
}

int Connection::Prepare(const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

Connection::~Connection() {
    for (Statement* s :
         {&read_, &readAll_, &write_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
        s->reset();
    }
    sqlite3_close(db_);
}

std::string Connection::lastError() const {
    return sqlite3_errmsg(db_);
}

// Outside an explicit transaction each statement commits on its own before step returns.
Result<void> Connection::Run(sqlite3_stmt* statement) {
    if (sqlite3_step(statement) != SQLITE_DONE) return Fail(lastError());
    return Done();
}

ReadResult Connection::Read(const std::string& key) {
    sqlite3_stmt* s = read_.get();
    Use use(s);
    if (BindText(s, 1, key) != SQLITE_OK) {
        log::Error("Store: cannot look up a key in {}: {}", path_, lastError());
        return {ReadResult::Unreadable, {}};
    }
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return {ReadResult::Absent, {}};
    if (rc != SQLITE_ROW) {
        log::Error("Store: cannot read {:?} from {}: {}", key, path_, lastError());
        return {ReadResult::Unreadable, {}};
    }
    std::optional<Value> value = ColumnValue(s, 0);
    if (!value) {
        log::Warning("Store: {:?} in {} is neither a 32-bit integer nor a text; ignored", key,
                     path_);
        return {ReadResult::Unreadable, {}};
    }
    return {ReadResult::Found, std::move(*value)};
}

std::vector<std::pair<std::string, Value>> Connection::ReadAll() {
    std::vector<std::pair<std::string, Value>> out;
    sqlite3_stmt* s = readAll_.get();
    Use use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::optional<Value> key = ColumnValue(s, 0);
        std::optional<Value> value = ColumnValue(s, 1);
        if (!key || !std::holds_alternative<std::string>(*key) || !value) {
            log::Warning("Store: a row in {} holds a value of another kind; ignored", path_);
            continue;
        }
        out.emplace_back(std::get<std::string>(std::move(*key)), std::move(*value));
    }
    if (rc != SQLITE_DONE) log::Error("Store: cannot list {}: {}", path_, lastError());
    return out;
}

Result<void> Connection::Apply(const Changes& changes) {
    if (changes.clear) {
        Use use(deleteAll_.get());
        if (Result<void> cleared = Run(deleteAll_.get()); !cleared) return cleared;
    }
    for (const auto& [key, value] : changes.values) {
        sqlite3_stmt* s = value ? write_.get() : delete_.get();
        Use use(s);
        if (BindText(s, 1, key) != SQLITE_OK || (value && BindValue(s, 2, *value) != SQLITE_OK))
            return Fail(lastError());
        if (Result<void> done = Run(s); !done) return done;
    }
    return Done();
}

Result<void> Connection::Commit(const Changes& changes) {
    if (changes.empty()) return Done();
    Result<void> result = [&] {
        Use use(begin_.get());
        return Run(begin_.get());
    }();
    if (!result) return result;
    result = Apply(changes);
    if (result) {
        Use use(commit_.get());
        result = Run(commit_.get());
    }
    // Nothing of a refused change may stay behind half-done in an open transaction.
    if (!result && !sqlite3_get_autocommit(db_)) {
        Use use(rollback_.get());
        (void)Run(rollback_.get());
    }
    return result;
}

}  // namespace engine::store_detail
