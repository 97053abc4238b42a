/*
 * Gives the device a random identifier that stays the same between runs by keeping it in a file.
 * LoadOrMakeDeviceId accepts the file's first line if IsDeviceId approves it; otherwise MakeId
 * draws a new one and Save stores it. File problems lead to a warning and a fresh id, not to an
 * error for the caller.
 */
#include "engine/device/DeviceId.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Files.h"
#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string MakeId() {
    std::random_device entropy;
    constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        unsigned int word = entropy();
        // Takes the lowest four bits first, so 0x1234abcd becomes "dcba4321"; four words give the
        // 32 digits IsDeviceId requires.
        for (int nibble = 0; nibble < 8; ++nibble, word >>= 4) id += kHex[word & 0xfu];
    }
    return id;
}

// Written beside the final name and renamed over it, so a crash never leaves half an id.
bool Save(const fs::path& file, const std::string& id) {
    std::error_code ec;
    // The error is not checked here: without the folder, the write below fails and Save returns
    // false.
    fs::create_directories(file.parent_path(), ec);
    fs::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        // Catches write errors before the rename can replace the old file; the block then closes
        // the stream.
        if (!out.flush()) return false;
    }
    fs::rename(temporary, file, ec);
    return !ec;
}

}  // namespace

bool IsDeviceId(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c)) != 0;
           });
}

std::string LoadOrMakeDeviceId(const std::string& folder) {
    const fs::path file = fs::path(folder) / kDeviceIdFileName;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        Result<std::string> read = ReadFile(file.string());
        std::string text = read ? read->substr(0, read->find('\n')) : std::string();
        // Drops trailing blanks such as the '\r' of a CRLF line ending, which would spoil the
        // length check.
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        if (IsDeviceId(text)) return text;
        log::Warning("Device: {} is unreadable or holds no device id; making a new one",
                     file.string());
    }
    std::string id = MakeId();
    if (!Save(file, id)) {
        log::Warning("Device: cannot save the device id in {}; it will change on the next run",
                     file.string());
    }
    return id;
}

}  // namespace engine
