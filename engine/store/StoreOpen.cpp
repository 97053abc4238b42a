// Opening the store's file, and what happens when the file is unusable: the player's data is
// never deleted and the game never stops for it. A bad file is moved aside (kept for a person
// to look at) and a fresh store takes its place; if even that fails the game runs on memory.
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
        return std::unique_ptr<Store>(new Store(std::move(result.connection), path, true));
    }
    log::Error("Store: cannot use {}: {}", path, result.message);

    if (result.failure == OpenFailure::BadFile && fs::is_regular_file(path, ec)) {
        if (std::optional<std::string> aside = MoveAside(path)) {
            log::Error("Store: moved {} aside to {}; starting a fresh store", path, *aside);
            result = Connection::Open(path);
            if (result.connection) {
                return std::unique_ptr<Store>(new Store(std::move(result.connection), path, true));
            }
            log::Error("Store: cannot start a fresh store in {}: {}", path, result.message);
        }
    }
    return InMemory(true);
}

}  // namespace engine
