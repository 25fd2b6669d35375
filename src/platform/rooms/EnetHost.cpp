/*
 * Ties ENet's start and stop to an object's lifetime and resolves endpoints, reporting failure as
 * a Result.
 */
#include "EnetHost.h"

namespace rooms {

EnetLibrary::EnetLibrary() : ok(enet_initialize() == 0) {}

EnetLibrary::~EnetLibrary() {
    // Only a successful initialise is paired with a deinitialise.
    if (ok) enet_deinitialize();
}

engine::Result<ENetAddress> ResolveEndpoint(const Endpoint& endpoint) {
    ENetAddress address{};
    if (enet_address_set_host(&address, endpoint.host.c_str()) != 0) {
        return engine::Result<ENetAddress>::Failure("ResolveEndpoint(): cannot resolve " + endpoint.host);
    }
    address.port = endpoint.port;
    return address;
}

}  // namespace rooms
