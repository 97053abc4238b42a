#include "net/CSMessage.h"

#include "net/DictionaryUtils.h"
#include "net/LocalClock.h"

namespace TzNetWork {

// Send lives with the transport (net/CSMessageSend.cpp): it needs NetManager.

CSMessage::CSMessage() : clientTime(MillisecondsSinceEpoch(LocalClock())) {}

std::string CSMessage::GenMD5Hash(const std::string& input) {
    return DictionaryUtils::MD5Hash(input);
}

}  // namespace TzNetWork
