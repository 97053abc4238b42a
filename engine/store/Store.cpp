#include "engine/store/Store.h"

#include "engine/log/Log.h"
#include "engine/store/Connection.h"

namespace engine {

using store_detail::Connection;
using store_detail::ReadResult;
using store_detail::Value;

Store::Store(std::unique_ptr<Connection> connection, std::string path, bool persistent)
    : connection_(std::move(connection)), path_(std::move(path)), persistent_(persistent) {
    // Without SQLite at all, every change lives in unsaved_ and nothing else exists.
    if (!connection_) unsavedClear_ = true;
}

Store::~Store() = default;

std::unique_ptr<Store> Store::OpenMemory() {
    return InMemory(false);
}

std::unique_ptr<Store> Store::InMemory(bool announceLoss) {
    store_detail::OpenResult result = Connection::Open(":memory:");
    if (!result.connection) {
        log::Error("Store: cannot open an in-memory database: {}", result.message);
    }
    if (announceLoss) {
        log::Error(
            "Store: running on an in-memory store; progress will not be kept after this run");
    }
    return std::unique_ptr<Store>(new Store(std::move(result.connection), ":memory:", false));
}

std::optional<Value> Store::Lookup(const std::string& key) const {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    if (unsavedClear_) return std::nullopt;
    ReadResult read = connection_->Read(key);
    if (read.kind != ReadResult::Found) return std::nullopt;
    return std::move(read.value);
}

bool Store::HasKey(const std::string& key) const {
    return Lookup(key).has_value();
}

int Store::GetInt(const std::string& key, int def) const {
    std::optional<Value> value = Lookup(key);
    if (!value) return def;
    if (const int* number = std::get_if<int>(&*value)) return *number;
    log::Warning("Store: {:?} holds a text, read as an integer; using {}", key, def);
    return def;
}

std::string Store::GetString(const std::string& key, std::string def) const {
    std::optional<Value> value = Lookup(key);
    if (!value) return def;
    if (std::string* text = std::get_if<std::string>(&*value)) return std::move(*text);
    log::Warning("Store: {:?} holds an integer, read as a text; using {:?}", key, def);
    return def;
}

void Store::SetInt(const std::string& key, int value) {
    Put(key, Value(value));
}

void Store::SetString(const std::string& key, const std::string& value) {
    Put(key, Value(value));
}

void Store::Put(const std::string& key, Value value) {
    if (connection_) {
        if (Result<void> saved = connection_->Write(key, value)) {
            // After a refused DeleteAll the file still holds old keys, so the change stays here.
            if (unsavedClear_) {
                unsaved_[key] = std::move(value);
            } else {
                unsaved_.erase(key);
            }
            return;
        } else {
            log::Error("Store: cannot save {:?} in {}: {}; keeping it for this run only", key,
                       path_, saved.error());
        }
    }
    unsaved_[key] = std::move(value);
}

void Store::DeleteKey(const std::string& key) {
    if (connection_) {
        if (Result<void> deleted = connection_->Delete(key)) {
            unsaved_.erase(key);
            return;
        } else {
            log::Error("Store: cannot delete {:?} from {}: {}; it is gone for this run only", key,
                       path_, deleted.error());
        }
    }
    unsaved_[key] = std::nullopt;
}

void Store::DeleteAll() {
    unsaved_.clear();
    if (connection_) {
        if (Result<void> cleared = connection_->DeleteAll()) {
            unsavedClear_ = false;
            return;
        } else {
            log::Error("Store: cannot clear {}: {}; it is empty for this run only", path_,
                       cleared.error());
        }
    }
    unsavedClear_ = true;
}

std::vector<StoreEntry> Store::All() const {
    std::map<std::string, Value> merged;
    if (!unsavedClear_) {
        for (auto& [key, value] : connection_->ReadAll()) merged[key] = std::move(value);
    }
    for (const auto& [key, value] : unsaved_) {
        if (value) {
            merged[key] = *value;
        } else {
            merged.erase(key);
        }
    }
    std::vector<StoreEntry> out;
    out.reserve(merged.size());
    for (auto& [key, value] : merged) {
        StoreEntry entry;
        entry.key = key;
        if (int* number = std::get_if<int>(&value)) {
            entry.intValue = *number;
        } else {
            entry.isText = true;
            entry.textValue = std::move(std::get<std::string>(value));
        }
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace engine
