/*
 * Keeps integers and texts by key, with waiting changes layered over a SQLite connection. A setter
 * records its change in unsaved_ and tries to save at once; reads look there first and in the
 * database second, so a change holds for the run even when it cannot be written. Save commits all
 * that waits in one transaction and forgets it only on success. After a refusal RetryUnsaved tries
 * again at growing intervals, and an open Batch puts saving off until the outermost one ends.
 */
#include "engine/store/Store.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/store/Connection.h"

namespace engine {

using store_detail::Changes;
using store_detail::Connection;
using store_detail::ReadResult;
using store_detail::Value;

namespace {
// Frames between tries at most: about a second at 60 frames a second.
constexpr int kLongestRetryGap = 64;
// A closing game waits this long for a lock to save what is still unsaved.
constexpr int kClosingBusyTimeoutMs = 250;
}  // namespace

// Without a connection unsavedClear_ stays set for good, as Save returns before resetting it.
// Lookup and All test it before using the connection, which keeps them off the null pointer.
Store::Store(std::unique_ptr<Connection> connection, std::string path, Kind kind)
    : connection_(std::move(connection)),
      path_(std::move(path)),
      persistent_(kind == Kind::Saved),
      readOnly_(kind == Kind::ReadOnly) {
    // Without SQLite at all, every change lives in unsaved_ and nothing else exists.
    if (!connection_) unsavedClear_ = true;
}

Store::~Store() {
    if (!persistent_ || unsavedCount() == 0) return;
    connection_->SetBusyTimeout(kClosingBusyTimeoutMs);
    refused_ = false;  // the last word on what is lost
    if (!Save()) log::Error("Store: {} change(s) were never saved in {}", unsavedCount(), path_);
}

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
    return std::unique_ptr<Store>(
        new Store(std::move(result.connection), ":memory:", Kind::Memory));
}

Store::Batch::Batch(Store& store) : store_(store) {
    ++store_.batchDepth_;
}

Store::Batch::~Batch() {
    if (--store_.batchDepth_ == 0) store_.Save();
}

std::optional<Value> Store::Lookup(const std::string& key) const {
    // A waiting deletion is an entry with an empty optional, so it answers "absent" here and the
    // old row is not consulted.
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
    // Kinds are not converted: a stored text "12" read as an integer gives the default.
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
    unsaved_[key] = std::move(value);
    Changed(key);
}

void Store::DeleteKey(const std::string& key) {
    // The entry must stay as a marker: erasing it would let the database's old value show through
    // again.
    unsaved_[key] = std::nullopt;
    Changed(key);
}

void Store::DeleteAll() {
    // Earlier waiting changes are void after a clear; later ones are kept, since Commit clears the
    // table before writing values.
    unsaved_.clear();
    unsavedClear_ = true;
    if (readOnly_) log::Warning("Store: clearing {} for this run only: it is read-only", path_);
    Save();
}

void Store::Changed(const std::string& key) {
    if (readOnly_) {
        log::Warning("Store: {:?} is not saved: {} is read-only; it holds for this run only", key,
                     path_);
    }
    Save();
}

bool Store::Save() {
    // Inside a batch true means only that nothing was refused; nothing has been written yet.
    if (batchDepth_ > 0 || unsavedCount() == 0) return true;
    // Read only, or no SQLite at all: the changes stay in memory for the run.
    if (readOnly_ || !connection_) return false;
    Changes changes{unsavedClear_, unsaved_};
    if (Result<void> saved = connection_->Commit(changes); !saved) {
        // One refusal is logged per streak of failures; the destructor resets the flag to have the
        // final reason logged too.
        if (!refused_) {
            std::string keys;
            for (const auto& [key, value] : unsaved_)
                keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
            if (unsavedClear_) keys += keys.empty() ? "the clearing" : " and the clearing";
            log::Error("Store: cannot save {} in {}: {}; kept for now and tried again shortly",
                       keys, path_, saved.error());
        }
        refused_ = true;
        // After a success the gap is 1, so refusals in a row wait 1, 2, 4 and so on up to 64 calls
        // of RetryUnsaved. A setter's refused save also restarts the countdown and doubles the
        // gap.
        framesToRetry_ = retryGap_;
        retryGap_ = std::min(retryGap_ * 2, kLongestRetryGap);
        return false;
    }
    if (refused_) log::Info("Store: saved the waiting changes in {}", path_);
    unsaved_.clear();
    unsavedClear_ = false;
    refused_ = false;
    retryGap_ = 1;
    return true;
}

void Store::RetryUnsaved() {
    // The countdown comes last in the test, so it stands still while a batch is open.
    if (!refused_ || batchDepth_ > 0 || --framesToRetry_ > 0) return;
    // A try from the frame never waits for a lock: the frame goes on and a later one tries again.
    connection_->SetBusyTimeout(0);
    Save();
    connection_->SetBusyTimeout(store_detail::kWriteBusyTimeoutMs);
}

std::vector<StoreEntry> Store::All() const {
    // Waiting changes overlay the rows: with a=1 and b=2 saved, a waiting a=5 and a deleted b
    // leave just a=5. The map also sorts the result by key.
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
