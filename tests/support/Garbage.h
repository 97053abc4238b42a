#pragma once
// `size` bytes that are no file format at all, the same on every run: what a damaged or foreign
// file holds.
#include <cstddef>
#include <string>

namespace testsupport {

inline std::string Garbage(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
    return bytes;
}

}  // namespace testsupport
