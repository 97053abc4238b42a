// Opening the store's file, and what happens when the file is unusable: the player's data is
// never deleted and the game never stops for it. Only a file that is not a database, is damaged,
// or holds tables of another program is moved aside (kept for a person to look at) and replaced
// by a fresh store. A file the game may not write (another owner, a read-only folder) is opened
// read-only, so the saved progress still shows; one it may not read at all leaves the game on
// memory. Neither is ever moved.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/store/Connection.h"
#include "engine/store/Store.h"

namespace engine {

namespace fs = std::filesystem;
using store_detail::Connection;
using store_detail::OpenFailure;
using store_detail::OpenMode;
using store_detail::OpenResult;

namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames `path` (and the -wal/-shm files beside it) to "<path>.corrupt-<timestamp>".
// The -wal goes too: left behind, SQLite would replay its pages into the fresh database.
// Returns the new name of the main file, or nothing when the file could not be moved.
std::optional<std::string> MoveAside(const std::string& path) {
    std::string base = path + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        log::Error("Store: cannot move {} aside: {}", path, ec.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::string companion = path + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, target + suffix, ec);
        if (ec) {
            log::Error("Store: cannot move {} aside: {}", companion, ec.message());
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& path) {
    if (path.empty()) {
        log::Error("Store: no file name given");
        return InMemory(true);
    }
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) log::Error("Store: cannot create the folder {}: {}", parent.string(), ec.message());
    }

    OpenResult result = Connection::Open(path);
    if (result.connection) {
        log::Info("Store: {}", path);
        if (result.connection->readOnly()) {
            log::Error("Store: {} is read-only; changes will last for this run only", path);
            return std::unique_ptr<Store>(
                new Store(std::move(result.connection), path, Kind::ReadOnly));
        }
        return std::unique_ptr<Store>(new Store(std::move(result.connection), path, Kind::Saved));
    }
    log::Error("Store: cannot use {}: {}", path, result.message);

    if (result.failure == OpenFailure::BadFile && fs::is_regular_file(path, ec)) {
        if (std::optional<std::string> aside = MoveAside(path)) {
            log::Error("Store: moved {} aside to {}; starting a fresh store", path, *aside);
            result = Connection::Open(path);
            if (result.connection) {
                return std::unique_ptr<Store>(
                    new Store(std::move(result.connection), path, Kind::Saved));
            }
            log::Error("Store: cannot start a fresh store in {}: {}", path, result.message);
        }
    } else if (result.failure == OpenFailure::Unavailable && fs::is_regular_file(path, ec)) {
        // Not ours to write (another owner, a read-only folder): the progress in it still shows.
        OpenResult reading = Connection::Open(path, OpenMode::ReadOnly);
        if (reading.connection) {
            log::Error(
                "Store: opened {} read-only; the saved progress shows, but changes will last "
                "for this run only",
                path);
            return std::unique_ptr<Store>(
                new Store(std::move(reading.connection), path, Kind::ReadOnly));
        }
        log::Error("Store: cannot read {} either: {}", path, reading.message);
    }
    return InMemory(true);
}

Result<std::unique_ptr<Store>> Store::OpenReadOnly(const std::string& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        // Nothing saved yet: an empty store, still nothing on disk.
        return std::unique_ptr<Store>(new Store(nullptr, path, Kind::ReadOnly));
    }
    if (ec) return Fail(path + ": " + ec.message());
    if (status.type() != fs::file_type::regular) return Fail(path + ": not a file");
    OpenResult result = Connection::Open(path, OpenMode::ReadOnly);
    if (!result.connection) return Fail(path + ": " + result.message);
    return std::unique_ptr<Store>(new Store(std::move(result.connection), path, Kind::ReadOnly));
}

}  // namespace engine
