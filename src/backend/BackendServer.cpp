/*
 * Assembles the backend and controls its lifetime. Create opens the store, prepares the media
 * folder, seeds levels if a folder is given, fills the route table and then creates the HTTPS
 * server on it, stopping at the first failure. Run or Start then serves, and Stop or the
 * destructor ends it.
 */
#include "BackendServer.h"

#include <filesystem>

#include "BackendRoutes.h"
#include "LevelSeeder.h"
#include "OpenRecordStore.h"
#include "http/HttpsServer.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/log/Log.h"

namespace backend {

BackendServer::BackendServer(BackendOptions opts) : options(std::move(opts)) {}

// Stopping comes first, while the routes, store and media folder used by the handlers still exist.
BackendServer::~BackendServer() { Stop(); }

engine::Result<std::unique_ptr<BackendServer>> BackendServer::Create(BackendOptions opts) {
    using R = engine::Result<std::unique_ptr<BackendServer>>;
    // The constructor is private, so make_unique cannot be used. Options are read through self
    // from here on, since opts has been moved from.
    std::unique_ptr<BackendServer> self(new BackendServer(std::move(opts)));
    const BackendOptions& o = self->options;
    if (o.pageSize < 1) return R::Failure("BackendServer::Create(): the page size must be at least 1");

    auto opened = OpenRecordStore(o.dbFile);
    if (!opened) return R::Failure("BackendServer::Create(): " + opened.error());
    self->store = std::move(*opened);
    self->media = std::make_unique<MediaFolder>(o.mediaDir);
    // Backends that share a database share the folder too: a save of another one may be under way.
    constexpr std::chrono::seconds othersSaveWithin = std::chrono::hours(1);
    // A sole writer has no other process saving, so unfinished files of any age are leftovers;
    // otherwise only those older than an hour count.
    const auto unfinishedAge = self->store->SoleWriter() ? std::chrono::seconds(0) : othersSaveWithin;
    if (auto s = self->media->Prepare(unfinishedAge); !s) return R::Failure("BackendServer::Create(): " + s.error());

    if (!o.seedDir.empty()) {
        auto seeded = LevelSeeder(*self->store, *self->media).SeedMissing(o.seedDir);
        if (!seeded) return R::Failure("BackendServer::Create(): " + seeded.error());
    }

    // The callback keeps the object's address, which stays the same when the unique_ptr is moved
    // out to the caller. Until the server exists it reports null.
    BackendServer* const raw = self.get();
    self->routes = std::make_unique<BackendRoutes>(*self->store, *self->media, self->options, [raw] {
        if (!raw->server) return engine::Json();
        return engine::Json{{"open", raw->server->OpenConnections()}, {"limit", raw->server->ConnectionLimit()}};
    });
    self->routes->Register(self->table);

    http::HttpsServerSettings settings;
    settings.host = o.host;
    settings.port = o.port;
    settings.certFile = o.certFile;
    settings.keyFile = o.keyFile;
    settings.limits = o.limits;
    settings.defaultBodyLimit = o.maxJsonBytes;
    settings.logRequests = o.logRequests;
    auto https = http::HttpsServer::Create(std::move(settings), self->table);
    if (!https) return R::Failure("BackendServer::Create(): " + https.error());
    self->server = std::move(*https);
    // Asked from the server, because a configured port of 0 means any free one.
    self->port = self->server->Port();
    return R(std::move(self));
}

void BackendServer::Run() {
    engine::Log("BackendServer: serving https://{0}:{1}/", options.host, port);
    server->Run();
}

void BackendServer::Start() {
    engine::Log("BackendServer: serving https://{0}:{1}/", options.host, port);
    server->Start();
}

void BackendServer::Stop() {
    // The server is null when Create failed early and the half-built object is destroyed.
    if (server) server->Stop();
}

}  // namespace backend
