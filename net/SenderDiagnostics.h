#pragma once
// The sender's own warning lines: the three it writes before every send, wrapped in
// "<color=#0092cc>", and the "{url}: {error}" line of a request that reached no server. They
// are part of how the sender reports; a tool that fails on warnings (the bot) skips these.
#include <string_view>

namespace TzNetWork {

bool IsSenderDiagnostic(std::string_view text);

}  // namespace TzNetWork
