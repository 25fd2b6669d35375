#pragma once
// The room server over ENet: a ServerCore behind a UDP host. Service() polls it; the app's main
// loop and the client's embedded mode call it, no thread of its own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ConnectionGate.h"
#include "EnetHost.h"
#include "ServerCore.h"
#include "ThrottledLog.h"

namespace rooms {

class Server final : private ServerTransport {
public:
    explicit Server(ServerSettings settings = {});
    ~Server() override;
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Binds host:port (port 0 picks a free one).
    engine::Status Listen(const std::string& host, std::uint16_t port);
    bool IsListening() const { return static_cast<bool>(host); }
    std::uint16_t Port() const;
    /// Handles what arrived, waiting up to timeoutMs for the first event, then expires rooms.
    void Service(std::uint32_t timeoutMs = 0);
    /// Tells every peer the server is going away and stops listening.
    void Shutdown();

    ServerCore& Core() { return *core; }
    const ServerCore& Core() const { return *core; }

private:
    void Send(std::span<const int> sessions, std::uint8_t channel, const Bytes& bytes, bool reliable) override;
    void Close(int session, DisconnectCause cause) override;
    void HandleEvent(const ENetEvent& event);
    /// Looks at a datagram before ENet does; false drops it (a connection attempt refused).
    bool Screen(const ENetHost& host);
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent* event);
    double Now() const;
    void LogStatusWhenDue(double now);

    EnetLibrary library;
    ServerSettings settings;
    std::unique_ptr<ServerCore> core;
    EnetHostPtr host;
    std::map<int, ENetPeer*> peers;
    int nextSession = 1;
    ConnectionGate gate;
    ThrottledLog refusals;
    double lastStatus = 0.0;
};

}  // namespace rooms
