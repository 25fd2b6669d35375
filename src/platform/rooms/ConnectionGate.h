#pragma once
// Who may open a connection to the room server: so many attempts a second and so many
// connections at once from one address, and a free slot. The ENet server asks it before ENet
// gives a slot away; nothing here knows the network.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "ServerSettings.h"

namespace rooms {

enum class Admission { Admitted, TooManyAttempts, TooManyFromAddress, ServerFull };

const char* ToString(Admission admission);

class ConnectionGate {
public:
    explicit ConnectionGate(const ServerSettings& settings);

    /// A new connection attempt from `address`, which holds `connections` slots already.
    Admission Admit(std::uint32_t address, size_t connections, bool freeSlot, double now);
    /// Addresses with attempts remembered (those that used some of their allowance lately).
    size_t TrackedAddresses() const { return buckets.size(); }

private:
    struct Bucket {
        double tokens = 0.0;
        double lastRefill = 0.0;
    };
    void ForgetRefilled(double now);

    double rate;
    double burst;
    size_t maxPerAddress;
    std::unordered_map<std::uint32_t, Bucket> buckets;
    double lastSweep = 0.0;
};

}  // namespace rooms
