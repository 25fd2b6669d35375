/*
 * Gives each disconnect cause a short lower-case text for people to read. The returned strings are
 * literals, so callers never free them.
 */
#include "Protocol.h"

namespace rooms {

const char* ToString(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None: return "none";
        case DisconnectCause::ClientLogic: return "disconnected by the client";
        case DisconnectCause::ServerShutdown: return "server shut down";
        case DisconnectCause::ProtocolMismatch: return "protocol version mismatch";
        case DisconnectCause::MalformedMessage: return "malformed message";
        case DisconnectCause::TooManyMessages: return "too many messages";
        case DisconnectCause::MessageTooLarge: return "message too large";
        case DisconnectCause::Timeout: return "time-out";
        case DisconnectCause::CannotConnect: return "cannot connect";
        case DisconnectCause::ReplacedByRejoin: return "replaced by a rejoin";
    }
    // Reached by a number outside the enum, which a cast from raw disconnect data can produce.
    // Without a default label, compilers can warn about an unhandled enumerator.
    return "unknown";
}

}  // namespace rooms
