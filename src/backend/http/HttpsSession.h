#pragma once
// One client connection: TLS handshake, then requests read and answered one after another (so
// pipelined requests are answered in order), each within the server's time and size limits.
// While waiting on the client it holds only memory; handlers that may wait run on the server's
// pool, the others at once on the connection's I/O thread.

#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <string>

namespace backend::http {

struct ServerContext;

/// Serves the connection until it closes. `refuseWith` non-zero: answers its first request with
/// that status and closes (a connection over a limit); such a connection is not admitted.
void StartSession(boost::asio::ip::tcp::socket socket, ServerContext& context, std::string address,
                  int refuseWith);

}  // namespace backend::http
