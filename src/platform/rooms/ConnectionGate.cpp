/*
 * Decides whether a new connection may open, using one token bucket per address. Admit refills the
 * caller's bucket for the time passed, takes a token for the attempt, then checks the address's
 * connection count and the free slot. Full buckets are swept out from inside Admit, so memory
 * follows recent activity.
 */
#include "ConnectionGate.h"

#include <algorithm>

namespace rooms {

namespace {
constexpr double kSweepInterval = 10.0;  // seconds
constexpr size_t kSweepAbove = 4096;     // addresses; a spoofed-source flood sweeps sooner
}  // namespace

const char* ToString(Admission admission) {
    switch (admission) {
        case Admission::Admitted: return "admitted";
        case Admission::TooManyAttempts: return "too many connection attempts from one address";
        case Admission::TooManyFromAddress: return "too many connections from one address";
        case Admission::ServerFull: return "no free connection slot";
    }
    return "?";
}

// A burst below 1 would cap each bucket under the one token an attempt costs, and nobody would get
// in.
ConnectionGate::ConnectionGate(const ServerSettings& settings)
    : rate(settings.connectRate), burst(std::max(1.0, settings.connectBurst)), maxPerAddress(settings.maxPeersPerAddress) {}

Admission ConnectionGate::Admit(std::uint32_t address, size_t connections, bool freeSlot, double now) {
    if (now - lastSweep >= kSweepInterval || buckets.size() > kSweepAbove) ForgetRefilled(now);
    auto [it, added] = buckets.try_emplace(address, Bucket{burst, now});
    Bucket& bucket = it->second;
    // With rate 2 and burst 5, an empty bucket holds one token again after 0.5 s and stops filling
    // after 2.5 s.
    bucket.tokens = std::min(burst, bucket.tokens + (now - bucket.lastRefill) * rate);
    bucket.lastRefill = now;
    if (bucket.tokens < 1.0) return Admission::TooManyAttempts;
    // Paid before the checks below, so attempts refused there use up allowance too.
    bucket.tokens -= 1.0;
    if (connections >= maxPerAddress) return Admission::TooManyFromAddress;
    if (!freeSlot) return Admission::ServerFull;
    return Admission::Admitted;
}

void ConnectionGate::ForgetRefilled(double now) {
    lastSweep = now;
    // A full bucket is what a new address gets, so forgetting it changes nothing.
    std::erase_if(buckets, [&](const auto& entry) {
        return entry.second.tokens + (now - entry.second.lastRefill) * rate >= burst;
    });
}

}  // namespace rooms
