#pragma once
// The REST backend over HTTPS: opens the store and media folder, seeds an empty database and
// serves the routes until stopped.

#include <memory>
#include <thread>

#include "BackendOptions.h"
#include "MediaFolder.h"
#include "RecordStore.h"
#include "http/RouteTable.h"
#include "platform/engine/io/Result.h"

namespace backend {

namespace http {
class HttpsServer;
}
class BackendRoutes;

class BackendServer {
public:
    /// Everything up to a bound port; nothing is served until Run() or Start().
    static engine::Result<std::unique_ptr<BackendServer>> Create(BackendOptions options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    int Port() const { return port; }
    RecordStore& Store() { return *store; }

    /// Serves on this thread until Stop().
    void Run();
    /// Serves on background threads; returns once requests are accepted.
    void Start();
    /// Stops serving and waits for the threads; safe to call twice.
    void Stop();

private:
    explicit BackendServer(BackendOptions options);

    BackendOptions options;
    std::unique_ptr<RecordStore> store;
    std::unique_ptr<MediaFolder> media;
    std::unique_ptr<BackendRoutes> routes;
    http::RouteTable table;
    std::unique_ptr<http::HttpsServer> server;
    int port = 0;
};

}  // namespace backend
