// A name-to-value map decoded into the remote configuration record (the codec's Decode), as the
// dictionary entry of the configuration answer does it.
#include "net/CSRemoteConfig.h"
#include "net/DictionaryUtils.h"
#include "net/RemoteConfigManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    TzNetWork::Dictionary map =
        TzNetWork::Dictionary::parse(fuzz::Text(data, size), nullptr, false);
    if (map.is_discarded()) return 0;
    RemoteConfigManager::Forget();
    CSRemoteConfig answer;
    answer.remoteConfigData = RemoteConfigData{};
    answer.dictData = std::move(map);
    try {
        answer.OnData();
    } catch (const TzNetWork::ConversionError&) {
        // A value of the wrong shape: the documented failure.
    }
    return 0;
}
