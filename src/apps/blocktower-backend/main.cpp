// blocktower-backend: the game's REST backend over HTTPS.

#include <CLI/CLI.hpp>

#include <csignal>
#include <pthread.h>
#include <thread>

#include "backend/BackendServer.h"
#include "platform/engine/io/HostPort.h"
#include "platform/engine/log/Log.h"

int main(int argc, char** argv) {
    backend::BackendOptions options;
    std::string listen = "127.0.0.1:8000";
    bool quiet = false;

    CLI::App app{"Block tower REST backend"};
    app.add_option("--listen", listen, "HOST:PORT to serve on (port 0: any free port)");
    app.add_option("--db", options.dbFile,
                   "SQLite database file, or postgresql://USER@HOST:PORT/DB for a database that several "
                   "backend processes share (then --media-dir must be one folder they all share)");
    app.add_option("--media-dir", options.mediaDir, "folder of uploaded files");
    app.add_option("--cert", options.certFile, "PEM server certificate")->required();
    app.add_option("--key", options.keyFile, "PEM server private key")->required();
    app.add_option("--seed", options.seedDir, "folder of shipped levels; those not stored yet are added at start");
    app.add_option("--page-size", options.pageSize, "records per list page")->check(CLI::PositiveNumber);
    app.add_flag("--quiet", quiet, "no log line per request");
    CLI11_PARSE(app, argc, argv);
    options.logRequests = !quiet;

    const auto endpoint = engine::ParseHostPort(listen);
    if (!endpoint) {
        engine::LogError("blocktower-backend: --listen: {0}", endpoint.error());
        return 2;
    }
    options.host = endpoint->host;
    options.port = endpoint->port;

    // Every thread made from here on leaves SIGINT and SIGTERM to the waiting main thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    auto server = backend::BackendServer::Create(options);
    if (!server) {
        engine::LogError("blocktower-backend: {0}", server.error());
        return 1;
    }
    engine::Log("blocktower-backend: listening on {0}:{1}", options.host, (*server)->Port());
    (*server)->Start();

    int received = 0;
    sigwait(&stopSignals, &received);
    engine::Log("blocktower-backend: signal {0}, shutting down", received);
    (*server)->Stop();
    engine::Log("blocktower-backend: stopped");
    return 0;
}
