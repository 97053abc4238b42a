// A message hands itself to the one sender.
#include "net/CSMessage.h"
#include "net/NetManager.h"

namespace TzNetWork {

void CSMessage::Send(bool isImportant) const {
    (void)isImportant;  // every message is sent the same way
    NetManager::Instance().Send(*this);
}

void CSMessage::Send(const std::string& _url, bool _isRequiredHeader) const {
    NetManager::Instance().Send(_url, _isRequiredHeader, *this);
}

void CSMessage::Send(const std::string& _url, bool _isRequiredHeader,
                     WebCallback webCallback) const {
    NetManager::Instance().Send(_url, _isRequiredHeader, *this, std::move(webCallback));
}

}  // namespace TzNetWork
