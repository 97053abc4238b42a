#include "engine/device/Launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/log/Log.h"

namespace engine {

namespace {

bool OnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

// Runs in the forked child of a process that may have other threads: only calls that are safe
// after fork (no allocation, no locks, no logging).
[[noreturn]] void BecomeProgram(char* const* args) {
    setsid();  // a Ctrl-C meant for the game does not reach the browser
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    // The game's own files and sockets stay with the game.
    if (close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < 1024; ++fd) close(fd);
    }
    execvp(args[0], args);
    const char message[] = "could not start the address opener\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    _exit(127);
}

}  // namespace

bool LaunchDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    if (!OnPath(argv[0])) {
        log::Warning("Device: cannot open addresses: {} is not installed", argv[0]);
        return false;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // Double fork: the middle child exits at once, so the program is adopted by init and the
    // game neither waits for it nor leaves a zombie behind.
    pid_t middle = fork();
    if (middle < 0) {
        log::Error("Device: cannot start {}: {}", argv[0], std::strerror(errno));
        return false;
    }
    if (middle == 0) {
        pid_t program = fork();
        if (program == 0) BecomeProgram(args.data());
        _exit(program < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) {
            log::Error("Device: lost track of {}: {}", argv[0], std::strerror(errno));
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        log::Error("Device: cannot start {}: fork failed", argv[0]);
        return false;
    }
    return true;
}

}  // namespace engine
