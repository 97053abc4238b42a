#pragma once
// The base of every message the client sends to its servers. A message is stamped with the
// device's local clock when it is built; on the wire it is one compact JSON object of its public
// fields, clientTime first.
#include <cstdint>
#include <string>
#include <tuple>

#include "net/Fields.h"
#include "net/WebRequest.h"

namespace TzNetWork {

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual std::string GetEvent() const = 0;  // the protocol's event name of the message
};

class CSMessage : public IMessage {
public:
    // Milliseconds from 1970-01-01 00:00:00 (no time zone) to the local date and time at
    // construction.
    std::int64_t clientTime = 0;

    // The base's part of every message's field list (net/Fields.h).
    static constexpr auto fields = std::tuple{Field{"clientTime", &CSMessage::clientTime}};

    CSMessage();  // stamps clientTime from LocalClock()

    // The message's full class name as the sender logs it, e.g. "TzNetWork.CSLevelLog".
    virtual std::string TypeName() const = 0;
    // The wire form: one compact JSON object, clientTime first, then the class's fields in
    // declared order; a text that holds no value is written as "".
    virtual std::string WireForm() const = 0;

    // POST to the logging endpoint, without the access-key header; the flag has no effect.
    void Send(bool isImportant) const;
    // POST to `_url`, with the access-key header when `_isRequiredHeader`.
    void Send(const std::string& _url, bool _isRequiredHeader) const;
    // As above; `webCallback` receives the finished request unless it failed at network level.
    void Send(const std::string& _url, bool _isRequiredHeader, WebCallback webCallback) const;

    // 32 lower-case hex digits: the MD5 digest of the input's bytes (UTF-8).
    static std::string GenMD5Hash(const std::string& input);
};

}  // namespace TzNetWork
