/*
 * Builds the limits, counters, TLS settings and handler pool of a server once, from its
 * ServerLimits, for its connections to use together.
 */
#pragma once
// What every connection of one HTTPS server shares.

#include <atomic>
#include <boost/asio/ssl/context.hpp>
#include <cstddef>

#include "ConnectionGate.h"
#include "HandlerPool.h"
#include "RefusalLog.h"
#include "RouteTable.h"
#include "ServerLimits.h"
#include "WriteRateLimiter.h"

namespace backend::http {

struct ServerContext {
    ServerContext(const RouteTable& routes, ServerLimits limits, std::size_t defaultBodyLimit, bool logRequests)
        : routes(routes),
          limits(limits),
          defaultBodyLimit(defaultBodyLimit),
          logRequests(logRequests),
          gate(limits.maxConnections, limits.maxConnectionsPerAddress),
          writes(limits.writesPerSecond, limits.writeBurst),
          pool(limits.handlerThreads, limits.queueLimit) {}

    // Held by reference: the table must outlive this object.
    const RouteTable& routes;
    const ServerLimits limits;
    const std::size_t defaultBodyLimit;
    const bool logRequests;
    // Starts without a certificate; none is loaded here.
    boost::asio::ssl::context tls{boost::asio::ssl::context::tls_server};
    ConnectionGate gate;
    WriteRateLimiter writes;
    RefusalLog refusals;
    std::atomic<std::size_t> refusing{0};  ///< connections being answered 503 right now
    // Declared last, so it is destroyed first, while the members above still exist.
    HandlerPool pool;
};

}  // namespace backend::http
