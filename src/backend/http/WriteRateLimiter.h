#pragma once
// Writes allowed per client address: a bucket of `burst` tokens refilled at `perSecond`, one
// token a write; safe from any thread.

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace backend::http {

class WriteRateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// perSecond <= 0: no limit.
    WriteRateLimiter(double perSecond, double burst) : perSecond(perSecond), burst(burst < 1 ? 1 : burst) {}

    /// Zero when the write may go ahead (and is counted); else how long until it would.
    Clock::duration TryWrite(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point filled;
    };
    void ForgetFullBuckets(Clock::time_point now);

    const double perSecond;
    const double burst;
    std::mutex mutex;
    std::map<std::string, Bucket> buckets;
};

}  // namespace backend::http
