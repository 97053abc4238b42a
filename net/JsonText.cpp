#include "net/JsonText.h"

#include <cmath>

namespace TzNetWork {

std::string JsonString(const std::string& text) {
    return Dictionary(text).dump(-1, ' ', false, Dictionary::error_handler_t::replace);
}

namespace json_text {

void WriteFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0 && std::signbit(value)) {
        out += "-0.0";  // "-0" would read back as the integer 0
        return;
    }
    char digits[32];
    const auto readsBack = [&](const char* end) {
        double wide = 0;
        std::from_chars(digits, end, wide);
        return static_cast<float>(wide) == value;
    };
    // The shortest text for a float is read back exactly by a float parser. A JSON reader parses
    // into a double first, and for one float (7.038531e-26) that double then rounds to the
    // float's neighbour; a digit more reads back right.
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (int precision = 1; !readsBack(end) && precision <= 9; ++precision)
        end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general,
                            precision)
                  .ptr;
    out.append(digits, end);
}

}  // namespace json_text
}  // namespace TzNetWork
