#pragma once
// How a room connection copes with loss and silence, the same on both ends of the link.

#include <cstdint>

namespace rooms {

struct LinkSettings {
    /// Silence (no acknowledgement of anything sent) after which the other end counts as gone,
    /// at least ... (on a fast path, where resends pile up quickly)
    std::uint32_t timeoutMinMs = 3000;
    /// ... and at most, whatever the path: a dead peer is noticed within this.
    std::uint32_t timeoutMaxMs = 4000;
    /// Longest wait before an unacknowledged message is sent again. ENet doubles the wait after
    /// every loss; on a 30 % lossy link that leaves a few tries per time-out, so a short burst of
    /// loss ended the connection. A fixed ceiling keeps several tries in every second instead.
    std::uint32_t maxResendIntervalMs = 250;
    /// A link that has heard no acknowledgement for this long sends a ping, even while other
    /// messages wait for theirs, so silence is measured by many independent tries, not one.
    std::uint32_t keepAliveIntervalMs = 150;
};

}  // namespace rooms
