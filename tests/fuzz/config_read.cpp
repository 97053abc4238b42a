// The stored remote configuration text read back at the start of a run: any stored bytes give a
// record, and the store then holds a text that reads back as that record.
#include "engine/store/Store.h"
#include "net/RemoteConfigData.h"
#include "net/RemoteConfigManager.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SameStored.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const std::unique_ptr<engine::Store> store = engine::Store::OpenMemory();
    store->SetString(RemoteConfigManager::REMOTE_CONFIG_KEY, fuzz::Text(data, size));
    RemoteConfigManager::Forget();
    RemoteConfigManager::UseStore(store.get());
    const RemoteConfigData record = RemoteConfigManager::Config();
    RemoteConfigManager::Forget();
    RemoteConfigManager::UseStore(store.get());
    fuzz::Require(fuzz::SameStored(RemoteConfigManager::Config(), record),
                  "the stored record reads back");
    RemoteConfigManager::Forget();
    return 0;
}
