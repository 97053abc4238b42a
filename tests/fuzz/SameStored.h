#pragma once
// Whether two remote configuration records are the same once stored: the stored form writes a
// status or message with no value as "", which reads back as "".
#include "net/RemoteConfigData.h"

namespace fuzz {

inline bool SameStored(const RemoteConfigData& a, const RemoteConfigData& b) {
    return a.data == b.data && a.code.value_or("") == b.code.value_or("") &&
           a.msg.value_or("") == b.msg.value_or("");
}

}  // namespace fuzz
