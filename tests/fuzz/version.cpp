// A version text through the update prompt's reader; a number it gives writes back to a text that
// reads as the same number.
#include "services/VersionNumber.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::optional<float> number = Vorlicket::ReadVersionNumber(fuzz::Text(data, size));
    if (!number) return 0;
    const std::optional<float> again =
        Vorlicket::ReadVersionNumber(Vorlicket::WriteVersionNumber(*number));
    fuzz::Require(again && *again == *number, "the written number reads back");
    return 0;
}
