// The more-games document read into the three lists, which always keep one length.
#include "services/Rv_PushMoreGames.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::vector<std::string> links, icons, names;
    Vorlicket::ReadMoreGames(fuzz::Text(data, size), "com.example.missingline", links, icons,
                             names);
    fuzz::Require(links.size() == icons.size() && icons.size() == names.size(), "one length");
    return 0;
}
