/*
 * Static accessors for two integer entries, with the getters going through Read and the setters
 * through Write. Both look up the running engine's store afresh on each call, so nothing is cached
 * here and no store pointer is held after its engine stops.
 */
#include "services/VariableSystem.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/store/Store.h"

namespace Vorlicket {

namespace {

// Null covers two cases, no running engine and an engine without a store, so callers test one
// pointer.
engine::Store* RunningStore() {
    engine::Engine* e = engine::Engine::Running();
    return e ? e->services.store : nullptr;
}

int Read(const char* key) {
    engine::Store* store = RunningStore();
    return store ? store->GetInt(key, 0) : 0;
}

void Write(const char* key, int value) {
    if (engine::Store* store = RunningStore())
        store->SetInt(key, value);
    else
        engine::log::Warning("VariableSystem: no store is running; {} = {} is not kept", key,
                             value);
}

}  // namespace

int VariableSystem::MatchPlayNumber() {
    return Read("MatchPlayNumber");
}
void VariableSystem::MatchPlayNumber(int value) {
    Write("MatchPlayNumber", value);
}
int VariableSystem::CountMatchShowPush() {
    return Read("CountMatchShowPush");
}
void VariableSystem::CountMatchShowPush(int value) {
    Write("CountMatchShowPush", value);
}

}  // namespace Vorlicket
