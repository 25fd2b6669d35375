#pragma once
// The one written form of a client's IP address that limits, logs and the proxy list compare:
// an IPv4 client reached over an IPv6 socket, or named by a proxy in the IPv6 form
// (::ffff:a.b.c.d), is written as the IPv4 address it is.

#include <boost/asio/ip/address.hpp>

#include <string>

namespace backend::http {

std::string ClientAddress(const boost::asio::ip::address& address);

}  // namespace backend::http
