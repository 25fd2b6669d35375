/*
 * Unwraps an IPv4-mapped IPv6 address into IPv4 text; is_v6 is tested first because to_v6 throws
 * on IPv4.
 */
#include "ClientAddress.h"

namespace backend::http {

std::string ClientAddress(const boost::asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

}  // namespace backend::http
