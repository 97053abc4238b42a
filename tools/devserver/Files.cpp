/*
 * Turns the path part of a request into a file's bytes and content type: FileInside vets the name
 * and gives the resolved path that ReadWhole and ContentTypeOf take, and a refused name or a file
 * that will not open gives an empty optional.
 */
#include "tools/devserver/Files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace devserver {

namespace fs = std::filesystem;

std::optional<fs::path> FileInside(const fs::path& root, const std::string& relative) {
    // The explicit length 2 keeps the NUL in the search set; without it the literal would end
    // after the backslash.
    if (relative.empty() || relative.front() == '/' ||
        relative.find_first_of(std::string("\\\0", 2)) != std::string::npos) {
        return std::nullopt;
    }
    for (const auto& step : fs::path(relative)) {
        if (step.empty() || step == "." || step == "..") return std::nullopt;
    }
    // Following every link, the file must still be under the folder.
    std::error_code error;
    const fs::path file = fs::canonical(root / relative, error);
    if (error || !fs::is_regular_file(file, error)) return std::nullopt;
    // Compares whole path steps, so with root /srv/more the file /srv/more2/a.png fails at
    // "more2", where a text prefix test would accept it.
    if (std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first != root.end()) {
        return std::nullopt;
    }
    return file;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    // An empty file sets failbit on `content` only, so the result is an empty string, not nothing.
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

std::string ContentTypeOf(const fs::path& file) {
    static const std::map<std::string, std::string> kTypes = {
        {".xml", "application/xml"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".txt", "text/plain; charset=utf-8"},
        {".html", "text/html; charset=utf-8"}};
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = kTypes.find(extension);
    return found == kTypes.end() ? "application/octet-stream" : found->second;
}

}  // namespace devserver
