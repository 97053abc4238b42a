#pragma once
// The devserver's record of the requests it answered, in its own SQLite file. The secrets (the
// "access-key" header and the "apikey" query value) are replaced by "***" before anything is
// stored, so neither the file, nor GET /reports, nor the request log ever holds them.
#include <httplib.h>
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace devserver {

// The query text of a request target ("/?a=1&apikey=K" gives "a=1&apikey=***"), otherwise
// exactly as sent; "" when the target has none.
std::string RedactedQuery(const std::string& target);

class Records {
public:
    // Opens the file, creating it and its table when missing; throws std::runtime_error saying
    // why it cannot.
    explicit Records(const std::string& path);
    ~Records();
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    // Stores one request with the status it is answered with. Safe from any server thread.
    void Add(const httplib::Request& request, int status);
    // Every record whose id is above `afterId`, oldest first, as a JSON array text.
    std::string JsonSince(std::int64_t afterId);

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace devserver
