#pragma once
// What one client may cost the server. Every connection waiting on a client holds memory only,
// never a thread, so these bound memory and fairness, not the number of workers.

#include <cstddef>
#include <string>
#include <vector>

namespace backend::http {

struct ServerLimits {
    double handshakeSeconds = 10;         ///< from accepting to the first request's last header line
    double idleSeconds = 5;               ///< from an answer to the next request's last header line
    double bodySeconds = 60;              ///< to receive one request's body, or to send one answer
    std::size_t maxHeaderBytes = 16 << 10;  ///< request line and headers
    std::size_t maxHeaderCount = 100;
    std::size_t maxConnections = 4096;
    std::size_t maxConnectionsPerAddress = 128;
    double writesPerSecond = 50;          ///< POST/PUT per client address, refilled; <= 0: unlimited
    double writeBurst = 200;              ///< writes one address may make at once
    std::size_t ioThreads = 2;            ///< TLS, HTTP parsing and the routes that never wait
    std::size_t handlerThreads = 4;       ///< handlers against the store
    std::size_t queueLimit = 256;         ///< requests waiting for a handler thread; beyond: 503
    /// Addresses of proxies passing TCP through (HAProxy with send-proxy) whose connections open
    /// with a PROXY protocol header naming the client: that client's address, not the proxy's,
    /// is what the per-address limits count. A connection from such an address without a valid
    /// header in time is closed; from any other address a header is never looked for.
    std::vector<std::string> proxyProtocolFrom;
};

}  // namespace backend::http
