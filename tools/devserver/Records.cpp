/*
 * Writes each request handed to it as one row of an SQLite table and reads rows back as a JSON
 * array. On the way in, Add masks the query and the headers before binding them and stores the
 * body as received. On the way out, JsonSince decodes the stored query into parameters and parses
 * the stored headers and body. Both methods use one connection and hold the same mutex for their
 * whole run. A statement that cannot be prepared or a row that cannot be stored surfaces as
 * std::runtime_error.
 */
#include "tools/devserver/Records.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace devserver {

namespace {

using Json = nlohmann::ordered_json;  // members in the order they came

constexpr const char* kRedacted = "***";

// AUTOINCREMENT does not hand out an id again even after rows are deleted, so a reader can keep
// the last id it saw as a bookmark for JsonSince. IF NOT EXISTS leaves a table from an earlier run
// as it is, so a column added here does not reach an existing file.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS requests(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  received TEXT NOT NULL,
  method TEXT NOT NULL,
  path TEXT NOT NULL,
  query TEXT NOT NULL,
  headers TEXT NOT NULL,
  chunked INTEGER NOT NULL,
  body BLOB NOT NULL,
  status INTEGER NOT NULL))";

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Given both ends, std::equal returns false for different lengths instead of reading past the
    // shorter text. The casts matter because std::tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// httplib lists the connection's addresses among the request headers; the client sent none.
bool IsConnectionDetail(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as browsers read a query ("+" is a space); a stray "%" stays as it is.
std::string Decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%6B" gives 6 * 16 + 11 = 107, the letter k. Two characters are skipped here and the
            // loop's own step skips the third.
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Calls `each(name, value, hasValue)` for every "name[=value]" piece of a query text, in
// order, undecoded.
template <typename Each>
void ForEachParameter(std::string_view query, Each each) {
    // "a=1&&b" calls each("a", "1", true), passes over the empty piece, then calls each("b", "",
    // false).
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view piece = query.substr(0, end);
        const std::size_t equals = piece.find('=');
        if (!piece.empty()) {
            each(piece.substr(0, equals),
                 equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1),
                 equals != std::string_view::npos);
        }
        // After the last piece, end + 1 is past the end of the text, and remove_prefix must not be
        // given more than the size.
        query.remove_prefix(std::min(end + 1, query.size()));
    }
}

// The query's parameters, decoded, in the order sent (a repeated name keeps its last value).
Json Parameters(const std::string& query) {
    Json parameters = Json::object();
    ForEachParameter(query, [&](std::string_view name, std::string_view value, bool) {
        // A repeated name keeps its first position but takes the later value: "a=1&b=2&a=3" gives
        // {"a":"3","b":"2"}.
        parameters[Decoded(name)] = Decoded(value);
    });
    return parameters;
}

Json RedactedHeaders(const httplib::Headers& headers) {
    // An array of name and value pairs, because httplib::Headers may hold the same name several
    // times and an object would keep just one of them.
    Json list = Json::array();
    for (const auto& [name, value] : headers) {
        if (IsConnectionDetail(name)) continue;
        list.push_back({{"name", name},
                        {"value", SameNameIgnoringCase(name, "access-key") ? kRedacted : value}});
    }
    return list;
}

bool CameChunked(const httplib::Request& request) {
    const std::string encoding = request.get_header_value("Transfer-Encoding");
    std::string lower(encoding.size(), ' ');
    std::transform(encoding.begin(), encoding.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A substring search, since the header can list several codings, as in "gzip, chunked". A
    // missing header reads as empty text and gives false.
    return lower.find("chunked") != std::string::npos;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    // The remainder is the part below a second: a count of 1700000000045 leaves 45, printed as
    // ".045Z". The zero padding keeps the digits in their right decimal places.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&whole, &utc);
    char seconds[32];
    std::strftime(seconds, sizeof seconds, "%Y-%m-%dT%H:%M:%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
    return std::string(seconds) + fraction;
}

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    // On failure SQLite leaves `raw` null, so there is nothing to finalize before throwing.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    return Statement(raw, &sqlite3_finalize);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy at once. Callers pass temporaries such as
    // UtcNow(), which are gone before the statement is stepped.
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // The blob is fetched before its size, the order SQLite advises, and a zero-length value comes
    // back as a null pointer, hence the test below.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return bytes ? std::string(bytes, size) : std::string();
}

}  // namespace

std::string RedactedQuery(const std::string& target) {
    const std::size_t mark = target.find('?');
    if (mark == std::string::npos) return "";
    std::string out;
    ForEachParameter(std::string_view(target).substr(mark + 1),
                     [&](std::string_view name, std::string_view value, bool hasValue) {
                         if (!out.empty()) out += '&';
                         out += name;
                         if (!hasValue) return;
                         out += '=';
                         // The name is decoded for the comparison only, so "api%6Bey=K" is masked
                         // too and comes out as "api%6Bey=***".
                         out += Decoded(name) == "apikey" ? kRedacted : value;
                     });
    return out;
}

Records::Records(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. The handle must
        // be closed here because the destructor does not run when a constructor throws.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open the records file " + path + ": " + why);
    }
}

Records::~Records() {
    sqlite3_close(db_);
}

void Records::Add(const httplib::Request& request, int status) {
    // Declared before the statement, so the statement is finalized while the lock is still held.
    std::lock_guard lock(mutex_);
    Statement insert = Prepare(db_,
                               "INSERT INTO requests(received, method, path, query, headers, "
                               "chunked, body, status) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    BindText(insert.get(), 1, UtcNow());
    BindText(insert.get(), 2, request.method);
    BindText(insert.get(), 3, request.path);
    BindText(insert.get(), 4, RedactedQuery(request.target));
    BindText(insert.get(), 5, RedactedHeaders(request.headers).dump());
    sqlite3_bind_int(insert.get(), 6, CameChunked(request) ? 1 : 0);
    // For an empty body data() is still not null, so a zero-length blob is bound rather than NULL,
    // which the NOT NULL column would reject.
    sqlite3_bind_blob64(insert.get(), 7, request.body.data(), request.body.size(),
                        SQLITE_TRANSIENT);
    sqlite3_bind_int(insert.get(), 8, status);
    // An INSERT returns no rows, so SQLITE_DONE is its one successful result.
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
        throw std::runtime_error(std::string("cannot store a record: ") + sqlite3_errmsg(db_));
    }
}

std::string Records::JsonSince(std::int64_t afterId) {
    std::lock_guard lock(mutex_);
    Statement select = Prepare(db_,
                               "SELECT id, received, method, path, query, headers, chunked, body, "
                               "status FROM requests WHERE id > ? ORDER BY id");
    // The bound is exclusive: 5 gives records from 6 on, and 0 gives all of them because ids start
    // at 1. Parameters count from 1, while the columns read below count from 0 in the order of the
    // SELECT list.
    sqlite3_bind_int64(select.get(), 1, afterId);
    Json list = Json::array();
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        const std::string query = ColumnText(select.get(), 4);
        const std::string body = ColumnText(select.get(), 7);
        Json record = {{"id", sqlite3_column_int64(select.get(), 0)},
                       {"received", ColumnText(select.get(), 1)},
                       {"method", ColumnText(select.get(), 2)},
                       {"path", ColumnText(select.get(), 3)},
                       {"query", Parameters(query)},
                       {"rawQuery", query},
                       {"headers", Json::parse(ColumnText(select.get(), 5), nullptr, false)},
                       {"chunked", sqlite3_column_int(select.get(), 6) != 0},
                       {"status", sqlite3_column_int(select.get(), 8)},
                       {"body", body}};
        // With exceptions turned off, a body that is not JSON, an empty one included, gives a
        // discarded value. Its record then has no "json" member and shows the body only as text.
        Json parsed = Json::parse(body, nullptr, false);
        if (!parsed.is_discarded()) record["json"] = std::move(parsed);
        list.push_back(std::move(record));
    }
    // A body may hold arbitrary bytes, and the default handler would throw on invalid UTF-8,
    // failing the whole listing for one record. Here such bytes become the replacement character.
    return list.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace devserver
