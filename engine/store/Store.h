#pragma once
// Store: the game's persistent key-value store. Integers (32-bit signed) and texts under text keys,
// in one SQLite file; every write is committed before the call returns. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

class Store {
public:
    // The store in the SQLite file at `path`, creating the file and its parent folders as needed.
    // A file that is unusable is moved aside and replaced; never fails (see Store.cpp).
    static std::unique_ptr<Store> Open(const std::string& path);
    // A store that lives in memory only (tests).
    static std::unique_ptr<Store> OpenMemory();

    ~Store();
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

    // The file in use, or ":memory:" when running in memory.
    const std::string& path() const { return path_; }
    // False when nothing written survives this run (memory store, or the file was unusable).
    bool persistent() const { return persistent_; }

private:
    Store(std::unique_ptr<store_detail::Connection> connection, std::string path, bool persistent);
    static std::unique_ptr<Store> InMemory(bool announceLoss);
    std::optional<store_detail::Value> Lookup(const std::string& key) const;
    void Put(const std::string& key, store_detail::Value value);

    std::unique_ptr<store_detail::Connection> connection_;  // null only if SQLite itself failed
    std::string path_;
    bool persistent_ = false;
    // Changes the file refused (disk full, read-only): kept so this run still sees them.
    // An empty optional is a deleted key.
    std::map<std::string, std::optional<store_detail::Value>> unsaved_;
    bool unsavedClear_ = false;  // a DeleteAll the file refused: keys not in unsaved_ are absent
};

// The store's file in the data folder `dataDir`: <dataDir>/prefs.db.
std::string StoreFileIn(const std::string& dataDir);

// The folder for the player's data of the app whose folder is named `appFolder`:
// $XDG_DATA_HOME/<appFolder>, else $HOME/.local/share/<appFolder>, else ./<appFolder>-data.
std::string DefaultDataDir(const std::string& appFolder);

}  // namespace engine
