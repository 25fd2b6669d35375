#pragma once
// RAII for ENet hosts and packets, and resolving a host:port.

#include <enet/enet.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/io/HostPort.h"
#include "platform/engine/io/Result.h"

namespace rooms {

struct EnetHostDeleter {
    void operator()(ENetHost* host) const { enet_host_destroy(host); }
};
using EnetHostPtr = std::unique_ptr<ENetHost, EnetHostDeleter>;

/// Keeps the ENet library initialised while alive (reference counted by ENet's platform layer).
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;
    bool Ok() const { return ok; }

private:
    bool ok = false;
};

using Endpoint = engine::HostPort;

engine::Result<ENetAddress> ResolveEndpoint(const Endpoint& endpoint);

}  // namespace rooms
