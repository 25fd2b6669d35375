#pragma once
// Counts refused connections and requests by reason and logs them at most once a second, so a
// flood of refusals costs a log line a second, not one each. Safe from any thread.

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>

namespace backend::http {

enum class Refusal : std::size_t {
    OverTotalConnections,
    OverAddressConnections,
    TooManyRefusalsInFlight,
    HandshakeOrHeaderTimeout,
    HeaderTooLarge,
    BodyTooLarge,
    MalformedRequest,
    WriteRate,
    QueueFull,
    ProxyHeader,
    Count
};

class RefusalLog {
public:
    using Clock = std::chrono::steady_clock;

    void Count(Refusal reason, Clock::time_point now = Clock::now());
    /// Logs what was counted since the last line, if anything and a second has passed.
    void Flush(Clock::time_point now = Clock::now(), bool force = false);

private:
    std::mutex mutex;
    std::array<std::size_t, static_cast<std::size_t>(Refusal::Count)> counts{};
    Clock::time_point lastLine{};
};

const char* RefusalName(Refusal reason);

}  // namespace backend::http
