/*
 * Builds the loggable form of an address from pieces picked out by curl's URL parser, not by
 * cutting the text. Whatever is not asked for, the port included, stays out.
 */
#include "engine/http/LoggedUrl.h"

#include <curl/curl.h>

#include <memory>

namespace engine::http_detail {

namespace {
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
// Texts from curl_url_get belong to the caller and must go back through curl_free, not delete.
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, TextDeleter>;

CurlText Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    // An absent part is reported as an error too, and becomes null here.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
    return CurlText(text);
}
}  // namespace

std::string LoggedUrl(const std::string& url) {
    const std::string unreadable = "(unreadable address)";
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return unreadable;
    // Other schemes are still named in the log line that explains why they were refused.
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
        CURLUE_OK) {
        return unreadable;
    }
    CurlText scheme = Part(parsed.get(), CURLUPART_SCHEME);
    CurlText host = Part(parsed.get(), CURLUPART_HOST);
    CurlText path = Part(parsed.get(), CURLUPART_PATH);
    if (!scheme || !host) return unreadable;
    return std::string(scheme.get()) + "://" + host.get() + (path ? path.get() : "");
}

}  // namespace engine::http_detail
