/*
 * Supplies the codec's error text and the MD5 digest as hex.
 */
#include "net/DictionaryUtils.h"

#include <openssl/evp.h>

namespace TzNetWork {

// Field "data.indexShowAds" with reason "is not an array" reads: field "data.indexShowAds" is not
// an array. The base is built first, so the message is composed before field and reason are moved.
ConversionError::ConversionError(std::string field, std::string reason)
    : std::runtime_error((field.empty() ? "the value " : "field \"" + field + "\" ") + reason),
      field_(std::move(field)),
      reason_(std::move(reason)) {}

std::string DictionaryUtils::MD5Hash(const std::string& input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (unsigned int i = 0; i < size; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

}  // namespace TzNetWork
