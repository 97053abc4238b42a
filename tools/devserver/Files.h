#pragma once
// Reading the files the devserver serves: the remote configuration and the more-games folder.
#include <filesystem>
#include <optional>
#include <string>

namespace devserver {

// The regular file that `relative` ("icons/a.png") names inside `root` (a canonical folder), or
// nothing: for a missing file, an absolute path, a "." or ".." step, or a symbolic link leading
// outside the folder.
std::optional<std::filesystem::path> FileInside(const std::filesystem::path& root,
                                                const std::string& relative);

// The file's whole content, or nothing when it cannot be read.
std::optional<std::string> ReadWhole(const std::filesystem::path& file);

// The content type to answer with, by the name's extension.
std::string ContentTypeOf(const std::filesystem::path& file);

}  // namespace devserver
