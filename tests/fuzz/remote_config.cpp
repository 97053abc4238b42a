// A remote configuration answer through its handling; an accepted record must read back from the
// text it is stored as.
#include "net/CSRemoteConfig.h"
#include "net/RemoteConfigData.h"
#include "net/RemoteConfigManager.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SameStored.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    RemoteConfigManager::Forget();
    CSRemoteConfig answer;
    if (!answer.OnData(fuzz::Text(data, size))) return 0;
    fuzz::Require(RemoteConfigManager::Config() == *answer.remoteConfigData, "made current");
    auto again = ParseRemoteConfigData(ToJsonText(*answer.remoteConfigData));
    fuzz::Require(again && fuzz::SameStored(*again, *answer.remoteConfigData),
                  "the stored text reads back");
    return 0;
}
