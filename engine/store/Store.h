#pragma once
// Store: the game's persistent key-value store. Integers (32-bit signed) and texts under text keys,
// in one SQLite file. A write is committed before the call returns, or, when the file refuses it
// (another program holds the lock, the disk is full), kept and tried again on later frames; reads
// always see the latest value. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"

namespace engine {

namespace store_detail {
class Connection;
using Value = std::variant<int, std::string>;
}  // namespace store_detail

// File name of the game's store inside its data folder.
inline constexpr const char* kPrefsFileName = "prefs.db";

// One stored key and its value, as listed by Store::All.
struct StoreEntry {
    std::string key;
    bool isText = false;    // which of the two values below holds the stored one
    int intValue = 0;       // valid when !isText
    std::string textValue;  // valid when isText
};

// A System so that the engine's frame gives it a moment to save what the file refused before.
class Store : public System {
public:
    // The store in the SQLite file at `path`, creating the file and its parent folders as needed.
    // Never fails: a damaged file is moved aside and replaced, a file that cannot be written is
    // read only, and one that cannot be opened at all leaves the store in memory (see
    // StoreOpen.cpp).
    static std::unique_ptr<Store> Open(const std::string& path);
    // The store at `path` for reading only: nothing on disk is created, changed or moved, and
    // changes stay in memory. A missing file is an empty store; a file that cannot be read as
    // this game's store is a failure naming the reason.
    static Result<std::unique_ptr<Store>> OpenReadOnly(const std::string& path);
    // A store that lives in memory only (tests).
    static std::unique_ptr<Store> OpenMemory();

    // Writes made while a Batch is alive are saved together, in one transaction, when the
    // outermost Batch ends: after a kill the file holds all of them or none. Reads inside the
    // batch already see them.
    class Batch {
    public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Store& store_;
    };

    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool HasKey(const std::string& key) const;
    // The stored integer, or `def` when absent or stored as text (text logs a warning).
    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    // The stored text, or `def` when absent or stored as an integer (an integer logs a warning).
    std::string GetString(const std::string& key, std::string def = "") const;
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every key with its value, in key order (byte order of the UTF-8 text).
    std::vector<StoreEntry> All() const;

    // Tries once more to save the changes the file refused, without waiting for any lock; after
    // a refusal the next try waits a few frames, up to about a second. Cheap when nothing waits.
    void RetryUnsaved();
    void EndFrame(Engine&) override { RetryUnsaved(); }
    // How many keys hold a change not yet in the file (a pending clear counts as one).
    std::size_t unsavedCount() const { return unsaved_.size() + (unsavedClear_ ? 1 : 0); }

    // The file in use, or ":memory:" when running in memory.
    const std::string& path() const { return path_; }
    // False when nothing written survives this run (memory store, or a file opened read-only).
    bool persistent() const { return persistent_; }
    // True when the file is there to read but refuses every change (read-only file or folder).
    bool readOnly() const { return readOnly_; }

private:
    enum class Kind { Saved, ReadOnly, Memory };
    Store(std::unique_ptr<store_detail::Connection> connection, std::string path, Kind kind);
    static std::unique_ptr<Store> InMemory(bool announceLoss);
    std::optional<store_detail::Value> Lookup(const std::string& key) const;
    void Put(const std::string& key, store_detail::Value value);
    // Saves the change just made to `key` (or keeps it, when the file is read-only).
    void Changed(const std::string& key);
    // Saves every unsaved change in one transaction unless a Batch is open; false when refused.
    bool Save();

    std::unique_ptr<store_detail::Connection> connection_;  // null only if SQLite itself failed
    std::string path_;
    bool persistent_ = false;
    bool readOnly_ = false;
    // Changes not yet in the file: the latest value of each key (an empty optional is a deleted
    // key), and whether the whole table is to be cleared first (then keys not listed are absent).
    std::map<std::string, std::optional<store_detail::Value>> unsaved_;
    bool unsavedClear_ = false;
    int batchDepth_ = 0;
    bool refused_ = false;  // the last save was refused (logged once until one succeeds)
    int framesToRetry_ = 0;
    int retryGap_ = 1;  // frames between tries, doubling after each refusal
};

// The store's file in the data folder `dataDir`: <dataDir>/prefs.db.
std::string StoreFileIn(const std::string& dataDir);

// The folder for the player's data of the app whose folder is named `appFolder`:
// $XDG_DATA_HOME/<appFolder>, else $HOME/.local/share/<appFolder>, else ./<appFolder>-data.
std::string DefaultDataDir(const std::string& appFolder);

}  // namespace engine
