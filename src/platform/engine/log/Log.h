#pragma once
// The game's log: LogDebug, Log, LogWarning, LogError over spdlog, with one switch for all of it.
// Debug lines (what happens every few frames: a hand's touches) are dropped unless asked for.
// Messages take "{0}"-style arguments.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void SetLogEnabled(bool enabled);
bool IsLogEnabled();
/// Whether debug lines are written (off by default).
void SetDebugLogEnabled(bool enabled);
bool IsDebugLogEnabled();
/// Also writes to this file (created or appended); empty turns the file off.
void SetLogFile(const std::string& path);
void WriteLog(LogLevel level, std::string_view message);

inline void LogDebug(std::string_view message) { WriteLog(LogLevel::Debug, message); }
inline void Log(std::string_view message) { WriteLog(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { WriteLog(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { WriteLog(LogLevel::Error, message); }

template <class... Args>
    requires(sizeof...(Args) > 0)
void LogDebug(fmt::format_string<Args...> pattern, Args&&... args) {
    if (IsDebugLogEnabled()) WriteLog(LogLevel::Debug, fmt::format(pattern, std::forward<Args>(args)...));
}
template <class... Args>
    requires(sizeof...(Args) > 0)
void Log(fmt::format_string<Args...> pattern, Args&&... args) {
    if (IsLogEnabled()) WriteLog(LogLevel::Info, fmt::format(pattern, std::forward<Args>(args)...));
}
template <class... Args>
    requires(sizeof...(Args) > 0)
void LogWarning(fmt::format_string<Args...> pattern, Args&&... args) {
    if (IsLogEnabled()) WriteLog(LogLevel::Warning, fmt::format(pattern, std::forward<Args>(args)...));
}
template <class... Args>
    requires(sizeof...(Args) > 0)
void LogError(fmt::format_string<Args...> pattern, Args&&... args) {
    if (IsLogEnabled()) WriteLog(LogLevel::Error, fmt::format(pattern, std::forward<Args>(args)...));
}

/// Receives every line written while it lives (tests assert on what was logged).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    const std::vector<std::string>& Lines() const { return lines; }

private:
    friend void WriteLog(LogLevel, std::string_view);
    std::vector<std::string> lines;
};

}  // namespace engine
