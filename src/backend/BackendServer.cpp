#include "BackendServer.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>

#include "BackendRoutes.h"
#include "LevelSeeder.h"
#include "OpenRecordStore.h"
#include "platform/engine/io/Files.h"
#include "platform/engine/json/Json.h"
#include "platform/engine/log/Log.h"

namespace backend {

namespace {

constexpr size_t BackendWorkerThreads = 32;

const char* ErrorText(int status) {
    switch (status) {
        case 400: return "Bad request.";
        case 404: return "Not found.";
        case 405: return "Method not allowed.";
        case 413: return "Request body too large.";
        case 414: return "Request URI too long.";
        default: return status >= 500 ? "Server error." : "Request refused.";
    }
}

}  // namespace

BackendServer::BackendServer(BackendOptions opts) : options(std::move(opts)) {}

BackendServer::~BackendServer() { Stop(); }

engine::Result<std::unique_ptr<BackendServer>> BackendServer::Create(BackendOptions opts) {
    using R = engine::Result<std::unique_ptr<BackendServer>>;
    std::unique_ptr<BackendServer> self(new BackendServer(std::move(opts)));
    const BackendOptions& o = self->options;
    if (o.pageSize < 1) return R::Failure("BackendServer::Create(): the page size must be at least 1");

    auto opened = OpenRecordStore(o.dbFile);
    if (!opened) return R::Failure("BackendServer::Create(): " + opened.error());
    self->store = std::move(*opened);
    self->media = std::make_unique<MediaFolder>(o.mediaDir);
    if (auto s = self->media->Prepare(); !s) return R::Failure("BackendServer::Create(): " + s.error());

    if (!o.seedDir.empty()) {
        auto seeded = LevelSeeder(*self->store, *self->media).SeedMissing(o.seedDir);
        if (!seeded) return R::Failure("BackendServer::Create(): " + seeded.error());
    }

    self->server = std::make_unique<httplib::SSLServer>(o.certFile.c_str(), o.keyFile.c_str());
    if (!self->server->is_valid()) {
        return R::Failure("BackendServer::Create(): cannot load the certificate " + o.certFile + " or key " + o.keyFile);
    }
    httplib::SSLServer& http = *self->server;
    http.set_payload_max_length(o.maxUploadBytes);
    http.set_keep_alive_max_count(1000000);
    // Each open keep-alive connection holds a worker, so keep plenty of them; httplib owns the pool.
    http.new_task_queue = [] { return new httplib::ThreadPool(BackendWorkerThreads); };
    // Stopping waits for idle keep-alive connections, so their time-out bounds a shutdown.
    http.set_keep_alive_timeout(5);
    http.set_read_timeout(10);
    http.set_tcp_nodelay(true);
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        res.set_content(engine::Json{{"detail", ErrorText(res.status)}}.dump(), "application/json");
    });
    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown";
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        engine::LogError("BackendServer: {0} {1} failed: {2}", req.method, req.path, what);
        res.status = 500;
        res.set_content(engine::Json{{"detail", "Server error."}}.dump(), "application/json");
    });
    if (o.logRequests) {
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            engine::Log("{0} {1} {2} {3}", req.method, req.target, res.status, res.body.size());
        });
    }
    self->routes = std::make_unique<BackendRoutes>(*self->store, *self->media, self->options);
    self->routes->Register(http);

    if (o.port == 0) {
        self->port = http.bind_to_any_port(o.host);
        if (self->port <= 0) return R::Failure("BackendServer::Create(): cannot bind " + o.host);
    } else {
        if (!http.bind_to_port(o.host, o.port)) {
            return R::Failure("BackendServer::Create(): cannot bind " + o.host + ":" + std::to_string(o.port));
        }
        self->port = o.port;
    }
    return R(std::move(self));
}

void BackendServer::Run() {
    engine::Log("BackendServer: serving https://{0}:{1}/", options.host, port);
    server->listen_after_bind();
}

void BackendServer::Start() {
    thread = std::thread([this] { Run(); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server->is_running() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BackendServer::Stop() {
    if (server) server->stop();
    if (thread.joinable()) thread.join();
}

}  // namespace backend
