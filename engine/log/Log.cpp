/*
 * Routes log lines through one process-wide spdlog logger and lets captures record them. The
 * logger starts with a console sink; each LogCapture adds a sink of its own for its lifetime, and
 * its query methods search a copy of the recorded lines. Renaming builds a new logger around the
 * existing sinks, so console and captures stay attached.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace engine::log {

namespace {
struct Loggers {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    Loggers() {
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger = std::make_shared<spdlog::logger>("game", console);
        // The logger lets every level through; filtering is left to the sinks, so a quiet console
        // does not starve the captures.
        logger->set_level(spdlog::level::trace);
    }
};
Loggers& Get() {
    static Loggers loggers;
    return loggers;
}
}  // namespace

spdlog::logger& Logger() {
    return *Get().logger;
}

void SetLoggerName(std::string name) {
    Loggers& l = Get();
    auto renamed = std::make_shared<spdlog::logger>(std::move(name), l.logger->sinks().begin(),
                                                    l.logger->sinks().end());
    renamed->set_level(l.logger->level());
    // This drops the old logger, so a reference taken from Logger() earlier may dangle from here
    // on.
    l.logger = std::move(renamed);
}

void SetConsoleLevel(spdlog::level::level_enum level) {
    Get().console->set_level(level);
}

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> Snapshot() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

protected:
    // base_sink already holds mutex_ when it calls this, so locking here would deadlock. The
    // payload is copied because it is only a view into the message being logged.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines_.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<LogLine> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    Logger().sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
    // Looked up afresh, as SetLoggerName may have replaced the logger since construction; the new
    // one carries this sink too.
    auto& sinks = Logger().sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<LogLine> LogCapture::Lines() const {
    return sink_->Snapshot();
}

bool LogCapture::Contains(std::string_view text) const {
    auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

// The index counts from the last Clear, so positions taken before and after one do not compare.
int LogCapture::LineOf(std::string_view text) const {
    auto lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return int(i);
    return -1;
}

int LogCapture::LinesWith(std::string_view text) const {
    auto lines = Lines();
    return int(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

bool LogCapture::Contains(spdlog::level::level_enum level, std::string_view text) const {
    auto lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

int LogCapture::Count(spdlog::level::level_enum level) const {
    auto lines = Lines();
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    sink_->Clear();
}

}  // namespace engine::log
