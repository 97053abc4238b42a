#pragma once
// The current remote configuration: held in memory once read or set, kept in the store under
// "sc_remote_config" as our own compact JSON text. On a first run, and whenever the stored text
// no longer parses, a new record's defaults are taken and stored.
#include <string>

#include "net/RemoteConfigData.h"

namespace engine {
class Store;
}

class RemoteConfigManager {
public:
    static constexpr const char* REMOTE_CONFIG_KEY = "sc_remote_config";

    // The current record: the one held, else the stored one, else the defaults (then stored).
    // Transient: copy what you keep.
    static const RemoteConfigData& Config();
    // Makes `record` current and stores its text.
    static void Config(const RemoteConfigData& record);

    // The store the record lives in: the running transport's (set by it), or none, in which
    // case the record lives in memory only.
    static void UseStore(engine::Store* store);
    // Drops the held record (the end of a run); the next read goes to the store again.
    static void Forget();
};
