#include "engine/core/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

Failure CannotRead(const std::string& path, int error) {
    return Fail("cannot read '" + path + "': " + std::strerror(error));
}
}  // namespace

Result<std::string> ReadFile(const std::string& path) {
    // stdio rather than a stream: its failures leave errno set, so the reason can be told.
    errno = 0;
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) return CannotRead(path, errno);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, got);
        if (got < sizeof buffer) break;
    }
    // A folder opens but cannot be read (EISDIR); a failing disk stops a read half way.
    if (std::ferror(file.get())) return CannotRead(path, errno ? errno : EIO);
    return bytes;
}

}  // namespace engine
