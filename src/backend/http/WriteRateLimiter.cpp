/*
 * Refills an address's token bucket from the time since its last call, then takes a token or works
 * out the wait, touching the map only under the mutex.
 */
#include "WriteRateLimiter.h"

#include <algorithm>
#include <cmath>

namespace backend::http {

namespace {
// Addresses kept before the full (idle) buckets are dropped; one full bucket is no bucket.
constexpr std::size_t BucketsBeforeCleanup = 10000;
}  // namespace

WriteRateLimiter::Clock::duration WriteRateLimiter::TryWrite(const std::string& address, Clock::time_point now) {
    if (perSecond <= 0) return Clock::duration::zero();
    const std::lock_guard lock(mutex);
    if (buckets.size() >= BucketsBeforeCleanup) ForgetFullBuckets(now);
    // A new address starts with a full bucket; a known one keeps its tokens, as try_emplace leaves
    // an existing entry alone.
    auto [it, added] = buckets.try_emplace(address, Bucket{burst, now});
    Bucket& bucket = it->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.filled).count();
    bucket.tokens = std::min(burst, bucket.tokens + elapsed * perSecond);
    bucket.filled = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return Clock::duration::zero();
    }
    // A refused call costs no token: with 0.5 left at 2 per second, the wait is 0.25 s.
    const double wait = (1 - bucket.tokens) / perSecond;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
}

// The caller must hold the mutex.
void WriteRateLimiter::ForgetFullBuckets(Clock::time_point now) {
    for (auto it = buckets.begin(); it != buckets.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.filled).count();
        if (it->second.tokens + elapsed * perSecond >= burst) {
            it = buckets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace backend::http
