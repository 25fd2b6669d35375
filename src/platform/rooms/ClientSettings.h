#pragma once
// Where and how a client connects.

#include <cstdint>
#include <string>

#include "LinkSettings.h"
#include "ServerSettings.h"

namespace rooms {

struct ClientSettings {
    /// Room server address; empty starts a room server inside this client on loopback.
    std::string serverHost;
    std::uint16_t serverPort = 5055;
    std::string nickName;
    float sendRate = 20.0f;           ///< pose sync messages per second
    std::uint32_t connectTimeoutMs = 5000;
    LinkSettings link;  ///< time-outs and resends once connected
    /// Seconds of silence in a room after which the client says it is still there: the server
    /// seats random joiners only with members it hears from.
    double keepAliveSeconds = 5.0;
    /// Settings of the in-process server (a few players on this machine).
    ServerSettings embeddedServer = [] {
        ServerSettings s;
        s.maxPeers = 16;
        return s;
    }();
};

}  // namespace rooms
