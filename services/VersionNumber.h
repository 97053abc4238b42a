#pragma once
// Version numbers as the update prompt reads and shows them. The number format is the C locale's:
// a point is the decimal separator and there is no group separator, which is how this app's own
// version strings are written.
#include <optional>
#include <string>
#include <string_view>

namespace Vorlicket {

// The text as a decimal number: surrounding white space, one sign, a decimal point and an
// exponent are accepted ("1.5", " -2e1 "). Anything else, "0.1.0" and "1.5 beta" among them, an
// infinity, NaN, or a value beyond a float's range, gives nullopt.
std::optional<float> ReadVersionNumber(std::string_view text);

// The shortest decimal text that reads back as `value`: 1.6 as "1.6", 2 as "2".
std::string WriteVersionNumber(float value);

}  // namespace Vorlicket
