/*
 * Text helpers for URLs: one blanks the API key values in a query, the other escapes a value byte
 * by byte.
 */
#include "net/UrlText.h"

#include <algorithm>
#include <cstdio>

namespace TzNetWork {

std::string WithoutApiKey(std::string_view url) {
    constexpr std::string_view kName = "apikey=";
    std::string out(url);
    std::size_t at = out.find('?');
    if (at == std::string::npos) return out;
    // The query ends at a fragment, or at the end of the text when there is none.
    std::size_t end = std::min(out.find('#', at), out.size());
    for (++at; at <= end;) {
        std::size_t next = std::min(out.find('&', at), end);
        if (next - at >= kName.size() && out.compare(at, kName.size(), kName) == 0) {
            const std::size_t value = next - at - kName.size();
            out.erase(at + kName.size(), value);
            // The erase shifts the rest left, so both bounds move too: in "/?apikey=KEY&x=1" end
            // goes from 16 to 13 and next from 12 to 9.
            end -= value;
            next -= value;
        }
        at = next + 1;
    }
    return out;
}

std::string PercentEncode(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // A plain char may be negative and would then print as more than two hex digits.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += ch;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace TzNetWork
