#pragma once
// What every fuzz target shares: the bytes as text, a quiet log, and a private folder for the
// readers that take a file. A target stops the run with Require when an answer breaks a promise
// of the reader's header (libFuzzer reports the abort and keeps the input).
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"

namespace fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Silences the console once: millions of runs log what a bad file gets.
inline void Quiet() {
    static const bool once = [] {
        engine::log::SetConsoleLevel(spdlog::level::off);
        return true;
    }();
    (void)once;
}

// A folder of this process's own, removed at exit.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "ml-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// Writes the bytes to `name` in the folder and gives the file's path.
inline std::string WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Folder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file.string();
}

inline void Require(bool promise, const char* what) {
    if (promise) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

}  // namespace fuzz
