#pragma once
// Tuning of one ENet connection for lossy links: time-outs, a ceiling on the resend back-off and
// keep-alive pings. Called by the server and the client after each service of their host.

#include <enet/enet.h>

#include "LinkSettings.h"

namespace rooms {

/// Sets the connection's time-outs once it is up.
void ApplyLinkTimeouts(ENetPeer& peer, const LinkSettings& link);
/// Caps the resend wait of every unacknowledged message (the handshake's too) and pings a quiet
/// connected link; a no-op for a free slot.
void PaceLink(ENetPeer& peer, const LinkSettings& link);

}  // namespace rooms
