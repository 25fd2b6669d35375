/*
 * Adjusts ENet's own per-peer state so a lossy link resends often and is probed when quiet.
 * PaceLink shortens the waits of sent commands, pulls the peer's next check forward to match, then
 * decides on a ping. ENet doubles waits again as it resends, so the cap has to be reapplied
 * regularly.
 */
#include "EnetLink.h"

#include <enet/time.h>

namespace rooms {

namespace {
bool IsPing(const ENetOutgoingCommand& command) {
    // The command byte carries flags in its high bits; the mask leaves the command number.
    return (command.command.header.command & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_PING;
}

// The list node is the first member of ENetOutgoingCommand, so both share one address.
const ENetOutgoingCommand& CommandAt(ENetListIterator it) { return *reinterpret_cast<const ENetOutgoingCommand*>(it); }
}  // namespace

void ApplyLinkTimeouts(ENetPeer& peer, const LinkSettings& link) {
    // Zero selects ENet's default timeout limit.
    enet_peer_timeout(&peer, 0, link.timeoutMinMs, link.timeoutMaxMs);
}

void PaceLink(ENetPeer& peer, const LinkSettings& link) {
    // The handshake is paced too: its resends back off like any other on a lossy link.
    if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE || !peer.host) return;
    const enet_uint32 now = peer.host->serviceTime;
    bool recentPing = false;
    ENetList& sent = peer.sentReliableCommands;
    for (ENetListIterator it = enet_list_begin(&sent); it != enet_list_end(&sent); it = enet_list_next(it)) {
        auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
        if (command->roundTripTimeout > link.maxResendIntervalMs) command->roundTripTimeout = link.maxResendIntervalMs;
        if (IsPing(*command) && ENET_TIME_DIFFERENCE(now, command->sentTime) < link.keepAliveIntervalMs) recentPing = true;
    }
    if (!enet_list_empty(&sent)) {
        // ENet looks at its messages again only at nextTimeout, which it set from the old wait.
        const ENetOutgoingCommand& first = CommandAt(enet_list_begin(&sent));
        // Sent at 1000 with its wait cut from 800 to 250, a command is due at 1250, so a
        // nextTimeout of 1800 moves to 1250.
        const enet_uint32 due = first.sentTime + first.roundTripTimeout;
        if (ENET_TIME_LESS(due, peer.nextTimeout)) peer.nextTimeout = due;
    }
    ENetList& queued = peer.outgoingCommands;
    for (ENetListIterator it = enet_list_begin(&queued); it != enet_list_end(&queued); it = enet_list_next(it)) {
        // A ping still queued counts as recent, or repeated calls before the next send would pile
        // up more.
        if (IsPing(CommandAt(it))) recentPing = true;
    }
    if (peer.state == ENET_PEER_STATE_CONNECTED && !recentPing &&
        ENET_TIME_DIFFERENCE(now, peer.lastReceiveTime) >= link.keepAliveIntervalMs) {
        enet_peer_ping(&peer);
    }
}

}  // namespace rooms
