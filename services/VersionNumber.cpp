/*
 * Converts version numbers between text and float without consulting the process locale. Reading
 * trims white space, takes off one sign by hand and leaves the digits to from_chars; writing is a
 * single to_chars call.
 */
#include "services/VersionNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Vorlicket {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::optional<float> ReadVersionNumber(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no '+' of its own and reads its own '-': either would be a second sign.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    float value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // All the text must be used up: "0.1.0" parses as 0.1 and stops at the second point, so it is
    // refused. from_chars also accepts "inf" and "nan", which the finite test turns away.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::string WriteVersionNumber(float value) {
    // The shortest form of a float, sign and exponent included, fits well within 32 characters.
    char buffer[32];
    auto [stop, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "";
    return std::string(buffer, stop);
}

}  // namespace Vorlicket
