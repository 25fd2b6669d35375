/*
 * Brackets ENet's global setup and teardown, and turns HOST:PORT text into an ENet address in two
 * steps: a purely textual split, then a name lookup that can block.
 */
#include "EnetHost.h"

#include <charconv>

namespace rooms {

EnetLibrary::EnetLibrary() : ok(enet_initialize() == 0) {}

EnetLibrary::~EnetLibrary() {
    if (ok) enet_deinitialize();
}

engine::Result<Endpoint> ParseEndpoint(const std::string& text) {
    // Splitting at the last colon keeps earlier ones in the host: "::1:5055" gives "::1" and 5055.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return engine::Result<Endpoint>::Failure("ParseEndpoint(): expected HOST:PORT, got " + text);
    }
    unsigned port = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(begin, end, port);
    // Parsing into a wider unsigned lets 70000 be refused here instead of wrapping to 4464 in the
    // cast.
    if (ec != std::errc() || ptr != end || begin == end || port > 65535) {
        return engine::Result<Endpoint>::Failure("ParseEndpoint(): bad port in " + text);
    }
    return Endpoint{text.substr(0, colon), static_cast<std::uint16_t>(port)};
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
