// A headless session script through its parser; every command it gives names a line of the text.
#include <algorithm>

#include "engine/app/Script.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text = fuzz::Text(data, size);
    auto commands = engine::ParseScript(text);
    if (!commands) return 0;
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    for (const engine::ScriptCommand& command : *commands)
        fuzz::Require(command.line >= 1 && command.line <= lines, "a command names its line");
    return 0;
}
