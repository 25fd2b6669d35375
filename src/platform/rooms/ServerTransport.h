#pragma once
// What the server core sends through: the ENet server, or a test harness.

#include <cstdint>
#include <span>

#include "Protocol.h"
#include "ValueCodec.h"

namespace rooms {

class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    /// Sends the same bytes to every listed session.
    virtual void Send(std::span<const int> sessions, std::uint8_t channel, const Bytes& bytes, bool reliable) = 0;
    /// Ends a session; the core already treats it as gone.
    virtual void Close(int session, DisconnectCause cause) = 0;
};

}  // namespace rooms
