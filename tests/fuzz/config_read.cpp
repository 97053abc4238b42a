// The stored remote configuration text read back at the start of a run: any stored bytes give a
// record, and the store then holds a text that reads back as that record.
#include "engine/store/Store.h"
#include "net/RemoteConfigData.h"
#include "net/RemoteConfigManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
// The stored form writes a status or message with no value as "": it reads back as "".
bool SameStored(const RemoteConfigData& a, const RemoteConfigData& b) {
    return a.data == b.data && a.code.value_or("") == b.code.value_or("") &&
           a.msg.value_or("") == b.msg.value_or("");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const std::unique_ptr<engine::Store> store = engine::Store::OpenMemory();
    store->SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, fuzz::Text(data, size));
    RemoteConfigManager::Forget();
    RemoteConfigManager::UseStore(store.get());
    const RemoteConfigData record = RemoteConfigManager::Config();
    RemoteConfigManager::Forget();
    RemoteConfigManager::UseStore(store.get());
    fuzz::Require(SameStored(RemoteConfigManager::Config(), record),
                  "the stored record reads back");
    RemoteConfigManager::Forget();
    return 0;
}
