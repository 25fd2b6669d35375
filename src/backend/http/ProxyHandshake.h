#pragma once
// Reads the PROXY protocol header off a new connection from a trusted proxy, taking exactly the
// header's bytes, so that the TLS handshake starts on the client's first byte.

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <functional>
#include <string>

namespace backend::http {

/// Calls `done` with the socket and the client's address (the proxy's own for a connection of its
/// own, such as a health check) once the header is read, or `failed` when it is malformed, the
/// connection closes, or `limit` passes first (the socket is then closed).
void ReadProxyHeader(boost::asio::ip::tcp::socket socket, std::string proxyAddress,
                     std::chrono::steady_clock::duration limit,
                     std::function<void(boost::asio::ip::tcp::socket, std::string)> done,
                     std::function<void()> failed);

}  // namespace backend::http
