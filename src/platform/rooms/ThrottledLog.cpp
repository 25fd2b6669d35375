#include "ThrottledLog.h"

#include "platform/engine/log/Log.h"

namespace rooms {

namespace {
constexpr double kInterval = 1.0;  // seconds between two lines of one class
}

void ThrottledLog::Warn(const std::string& type, double now, const std::string& line) {
    Class& c = classes[type];
    if (now - c.lastWritten < kInterval) {
        ++c.held;
        return;
    }
    if (c.held > 0) {
        engine::LogWarning("{0} (and {1} more: {2})", line, c.held, type);
    } else {
        engine::LogWarning(line);
    }
    c.held = 0;
    c.lastWritten = now;
}

void ThrottledLog::Flush(double now) {
    for (auto it = classes.begin(); it != classes.end();) {
        Class& c = it->second;
        if (now - c.lastWritten < kInterval) {
            ++it;
            continue;
        }
        if (c.held > 0) {
            engine::LogWarning("Server: {0} more in the last {1:.0f} s: {2}", c.held, now - c.lastWritten, it->first);
            c.held = 0;
            c.lastWritten = now;
            ++it;
        } else {
            // Quiet for a second: forget it, so the map holds only classes seen lately.
            it = classes.erase(it);
        }
    }
}

}  // namespace rooms
