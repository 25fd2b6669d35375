/*
 * Adds up refusals per reason and writes them out as one combined warning. Count and Flush share
 * the counters and the time of the last line under one mutex; there is no timer, so counts held
 * back by the one-second limit wait for a later call of either.
 */
#include "RefusalLog.h"

#include <string>

#include "platform/engine/log/Log.h"

namespace backend::http {

const char* RefusalName(Refusal reason) {
    switch (reason) {
        case Refusal::OverTotalConnections: return "over the connection limit";
        case Refusal::OverAddressConnections: return "over the per-address connection limit";
        case Refusal::TooManyRefusalsInFlight: return "dropped unanswered, too many refusals at once";
        case Refusal::HandshakeOrHeaderTimeout: return "handshake or headers too slow";
        case Refusal::HeaderTooLarge: return "headers too large or too many";
        case Refusal::BodyTooLarge: return "body too large";
        case Refusal::MalformedRequest: return "malformed request";
        case Refusal::WriteRate: return "over the per-address write rate";
        case Refusal::QueueFull: return "store queue full";
        case Refusal::ProxyHeader: return "from a trusted proxy without a valid PROXY header in time";
        case Refusal::Count: break;
    }
    return "other";
}

void RefusalLog::Count(Refusal reason, Clock::time_point now) {
    {
        const std::lock_guard lock(mutex);
        ++counts[static_cast<std::size_t>(reason)];
    }
    Flush(now);
}

void RefusalLog::Flush(Clock::time_point now, bool force) {
    std::string line;
    {
        const std::lock_guard lock(mutex);
        // `force` skips only the wait; with nothing counted there is still no line.
        if (!force && now - lastLine < std::chrono::seconds(1)) return;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (counts[i] == 0) continue;
            if (!line.empty()) line += ", ";
            line += std::to_string(counts[i]) + " " + RefusalName(static_cast<Refusal>(i));
            counts[i] = 0;
        }
        if (line.empty()) return;
        // Set only when a line is written, so an empty flush does not delay the next one.
        lastLine = now;
    }
    // Logged after the lock is released, so other threads can count meanwhile.
    engine::LogWarning("BackendServer: refused {0}", line);
}

}  // namespace backend::http
