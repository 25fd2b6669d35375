#pragma once
// An event-driven HTTPS/1.1 server: a few I/O threads, each with an event loop of its own, carry
// every connection, so idle, slow and half-open connections cost memory and no thread; a small
// pool runs the routes' handlers that may wait, and the I/O threads those that never do.

#include <cstddef>
#include <memory>
#include <string>

#include "RouteTable.h"
#include "ServerLimits.h"
#include "platform/engine/io/Result.h"

namespace backend::http {

struct HttpsServerSettings {
    std::string host = "127.0.0.1";
    int port = 0;               ///< 0: any free port
    std::string certFile;       ///< PEM certificate chain
    std::string keyFile;        ///< PEM private key
    ServerLimits limits;
    std::size_t defaultBodyLimit = 1 << 20;  ///< bytes, for routes without their own
    bool logRequests = true;
};

class HttpsServer {
public:
    /// Loads the certificate and binds; nothing is served until Run() or Start().
    static engine::Result<std::unique_ptr<HttpsServer>> Create(HttpsServerSettings settings, const RouteTable& routes);
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    int Port() const;
    std::size_t OpenConnections() const;
    std::size_t ConnectionLimit() const;

    /// Serves on this thread (and the other I/O threads) until Stop().
    void Run();
    /// Serves on background threads; requests are accepted once this returns.
    void Start();
    /// Runs the handlers already queued, closes every connection and joins; safe to call twice.
    void Stop();

private:
    struct State;
    explicit HttpsServer(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

}  // namespace backend::http
