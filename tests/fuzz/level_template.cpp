// A level template file through the loader: parsed, and when it is accepted, built into the
// template's object tree as the game builds it.
#include "game/LevelDef.h"
#include "game/LevelTemplates.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    Vorlicket::LevelParse parsed = Vorlicket::ParseLevel(fuzz::Text(data, size), "level1.json");
    fuzz::Require(parsed.def.has_value() != !parsed.error.empty(), "a template or an error");
    if (parsed.def) Vorlicket::BuildLevelTemplate(*parsed.def, Vorlicket::LevelLook{});
    return 0;
}
