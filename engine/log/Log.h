#pragma once
// Game and engine log lines at info, warning and error level, through spdlog.
// Tests attach a LogCapture to read what was logged.
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

// The one logger of the process; console output unless silenced. Transient: do not store it.
spdlog::logger& Logger();

// Names the process's logger ("game" until then). Call at start, before other threads log:
// the logger is replaced by one of the new name with the same sinks and level.
void SetLoggerName(std::string name);

// Stops console output (tests and tools that print their own results). Captures still see lines.
void SetConsoleLevel(spdlog::level::level_enum level);

template <class... A>
void Info(spdlog::format_string_t<A...> fmt, A&&... args) {
    Logger().info(fmt, std::forward<A>(args)...);
}
template <class... A>
void Warning(spdlog::format_string_t<A...> fmt, A&&... args) {
    Logger().warn(fmt, std::forward<A>(args)...);
}
template <class... A>
void Error(spdlog::format_string_t<A...> fmt, A&&... args) {
    Logger().error(fmt, std::forward<A>(args)...);
}

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
};

// While alive, records every line logged (all levels), in order.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some line contains the text (at the level, if given).
    bool Contains(std::string_view text) const;
    bool Contains(spdlog::level::level_enum level, std::string_view text) const;
    int Count(spdlog::level::level_enum level) const;
    // How many lines contain the text.
    int LinesWith(std::string_view text) const;
    // Where the first line containing the text is among Lines(), or -1: for checking the order
    // of two lines.
    int LineOf(std::string_view text) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine::log
