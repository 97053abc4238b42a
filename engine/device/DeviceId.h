#pragma once
// The device's own identifier: 32 random hexadecimal digits, made once and kept in a file.
#include <string>
#include <string_view>

namespace engine {

// File name of the identifier inside the data folder.
inline constexpr const char* kDeviceIdFileName = "device-id";

// True for exactly 32 hexadecimal digits.
bool IsDeviceId(std::string_view text);

// The identifier kept in `folder`/device-id; made and saved there (folder created) when the file
// is missing, unreadable or holds anything else. Never fails: an id that cannot be saved is
// still returned (and changes on the next run, with a warning).
std::string LoadOrMakeDeviceId(const std::string& folder);

}  // namespace engine
