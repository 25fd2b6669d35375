/*
 * Keeps one process-wide logger and hands each accepted message to its sinks, then to the live
 * LogCapture objects. The on/off and debug switches are atomics read before the lock, so a dropped
 * message takes no lock. The mutex guards the sink list, the logger's level and the list of
 * captures.
 */
#include "Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    LogState() : logger(std::make_shared<spdlog::logger>("blocktower", std::make_shared<spdlog::sinks::stderr_color_sink_mt>())) {
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger->set_level(spdlog::level::info);
    }
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture*> captures;
    std::atomic<bool> enabled{true};
    std::atomic<bool> debug{false};
};

LogState& State() {
    static LogState state;  // the process's one log, as spdlog's own registry is
    return state;
}

}  // namespace

void SetLogEnabled(bool enabled) { State().enabled = enabled; }
bool IsLogEnabled() { return State().enabled; }

void SetDebugLogEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.debug = enabled;
    // The logger's level has to follow the flag: at info level spdlog would drop debug lines that
    // WriteLog had let through.
    s.logger->set_level(enabled ? spdlog::level::debug : spdlog::level::info);
}
bool IsDebugLogEnabled() { return State().enabled && State().debug; }

void SetLogFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto& sinks = s.logger->sinks();
    // Removing the old file sink first leaves at most one, and the cast spares the stderr sink.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                               [](const auto& sink) {
                                   return dynamic_cast<spdlog::sinks::basic_file_sink_mt*>(sink.get()) != nullptr;
                               }),
                sinks.end());
    if (path.empty()) return;
    try {
        sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path));
    } catch (const spdlog::spdlog_ex& e) {
        // Goes straight to the logger because WriteLog would lock the mutex already held here. The
        // file sink was not added, so the message reaches the remaining sinks but no capture.
        s.logger->error("SetLogFile(): cannot open {}: {}", path, e.what());
    }
}

void WriteLog(LogLevel level, std::string_view message) {
    auto& s = State();
    if (!s.enabled || (level == LogLevel::Debug && !s.debug)) return;
    std::lock_guard lock(s.mutex);
    switch (level) {
        case LogLevel::Debug: s.logger->debug(message); break;
        case LogLevel::Info: s.logger->info(message); break;
        case LogLevel::Warning: s.logger->warn(message); break;
        case LogLevel::Error: s.logger->error(message); break;
    }
    // Captures get the bare message, without the pattern's time and level.
    for (LogCapture* c : s.captures) c->lines.emplace_back(message);
}

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Without this, WriteLog would write through a dangling pointer.
    std::erase(s.captures, this);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}  // namespace engine
