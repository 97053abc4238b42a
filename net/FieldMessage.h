#pragma once
// A message whose wire form is the JSON text of its `fields` list (net/Fields.h), so each
// concrete message lists its fields once and writes no text of its own.
#include <string>

#include "net/CSMessage.h"
#include "net/JsonText.h"

namespace TzNetWork {

template <class Self>
class FieldMessage : public CSMessage {
public:
    std::string WireForm() const final { return JsonText(static_cast<const Self&>(*this)); }
};

}  // namespace TzNetWork
