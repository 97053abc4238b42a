/*
 * Keeps one process-wide record and copies it to the attached store, if any. A read tries memory,
 * then the store, then the defaults, and holds the result. Later reads parse nothing until the
 * record is dropped.
 */
#include "net/RemoteConfigManager.h"

#include <optional>

#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace {

struct Held {
    std::optional<RemoteConfigData> record;
    engine::Store* store = nullptr;
};

Held& held() {
    static Held h;
    return h;
}

// Writes the record's text to the store, when there is one.
void Keep(const RemoteConfigData& record) {
    if (engine::Store* store = held().store)
        store->SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, ToJsonText(record));
}

}  // namespace

const RemoteConfigData& RemoteConfigManager::Config() {
    Held& h = held();
    if (h.record) return *h.record;
    if (h.store && h.store->HasKey(REMOTE_CONFIG_KEY)) {
        if (auto stored = ParseRemoteConfigData(h.store->GetString(REMOTE_CONFIG_KEY))) {
            h.record = std::move(stored).value();
            return *h.record;
        } else {
            engine::log::Warning(
                "The stored remote configuration cannot be read ({}); using the defaults",
                stored.error());
        }
    }
    h.record = RemoteConfigData{};
    // Storing the defaults also overwrites text that could not be read.
    Keep(*h.record);
    return *h.record;
}

void RemoteConfigManager::Config(const RemoteConfigData& record) {
    held().record = record;
    Keep(record);
}

void RemoteConfigManager::UseStore(engine::Store* store) {
    // A record from another store, or defaults held before one was attached, would hide this
    // store's text. Setting the same store again keeps the record.
    if (held().store != store) held().record.reset();
    held().store = store;
}

void RemoteConfigManager::Forget() {
    held().record.reset();
    held().store = nullptr;
}
