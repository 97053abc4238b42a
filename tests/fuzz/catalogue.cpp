// content/catalogue.json through its loader, and every level looked up in what it gives.
#include "game/LevelCatalogue.h"
#include "game/SceneSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    fuzz::WriteFile("catalogue.json", data, size);
    const Vorlicket::LevelCatalogue lists = Vorlicket::LoadCatalogue(fuzz::Folder().string());
    for (int group = 0; group <= 3; ++group)
        for (int level : {1, 350, 351, 700, 701, 1050, 1051, 1400})
            Vorlicket::TemplateIdForLevel(lists, level, group);
    return 0;
}
