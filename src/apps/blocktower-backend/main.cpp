// blocktower-backend: the game's REST backend over HTTPS.

#include <CLI/CLI.hpp>

#include <csignal>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <thread>

#include "backend/BackendServer.h"
#include "platform/engine/io/HostPort.h"
#include "platform/engine/log/Log.h"

namespace {

/// Each connection is a descriptor: lifts the soft limit towards the hard one, and lowers the
/// connection limit below what is left, so that the connection limit (503), not running out of
/// descriptors (a stalled accept), is what refuses a client.
void FitConnectionsToOpenFileLimit(std::size_t& connections) {
    constexpr rlim_t Spare = 256;  // the database, media files, logs
    rlimit limit{};
    // If the limit cannot be read, the connection limit stays as configured.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // A process may raise its soft limit no further than the hard one. For 10,000 connections, a
    // soft limit of 1024 and a hard one of 4096, wanted is 4096 and not 10,256.
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(connections) + Spare);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        // After a refusal the struct still holds the value asked for, so the real limit is read
        // again; the arithmetic below must use what is in force.
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) getrlimit(RLIMIT_NOFILE, &limit);
    }
    // The values are unsigned, so taking 256 from a smaller limit would wrap to a huge number. Up
    // to 512 descriptors half are kept back instead: 200 leaves 100, 512 leaves 256, 513 leaves
    // 257, and 4096 leaves 3840.
    const rlim_t usable = limit.rlim_cur > Spare * 2 ? limit.rlim_cur - Spare : limit.rlim_cur / 2;
    // The configured limit is lowered here, never raised. In the example of 4096 descriptors,
    // 10,000 connections become 3840.
    if (usable < connections) {
        engine::LogWarning("blocktower-backend: {0} open files allowed: at most {1} connections, not {2}",
                           static_cast<unsigned long long>(limit.rlim_cur), static_cast<unsigned long long>(usable),
                           connections);
        connections = static_cast<std::size_t>(usable);
    }
}

}  // namespace

// Parses the options, blocks the stop signals, fits the limits, creates and starts the server,
// then sleeps until a signal comes. Returns 0 after an orderly stop, 1 when the server cannot be
// created and 2 for a bad listen address; other option errors return the code CLI11 chooses.
int main(int argc, char** argv) {
    backend::BackendOptions options;
    // Loopback unless told otherwise, so serving other machines takes an explicit --listen.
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
    // A reference into options, not a copy: what the flags below store, and what is lowered before
    // Create, reaches the server through options.
    backend::http::ServerLimits& limits = options.limits;
    const auto positive = CLI::PositiveNumber;
    app.add_option("--handshake-timeout", limits.handshakeSeconds,
                   "seconds from connecting to the end of the first request's headers")->check(positive)->capture_default_str();
    app.add_option("--idle-timeout", limits.idleSeconds,
                   "seconds a keep-alive connection may wait for its next request's headers")->check(positive)->capture_default_str();
    app.add_option("--body-timeout", limits.bodySeconds, "seconds to receive one body or send one answer")
        ->check(positive)->capture_default_str();
    app.add_option("--max-header-bytes", limits.maxHeaderBytes, "request line and headers, bytes")->check(positive)->capture_default_str();
    app.add_option("--max-headers", limits.maxHeaderCount, "header lines per request")->check(positive)->capture_default_str();
    app.add_option("--max-json-bytes", options.maxJsonBytes, "body of a record request, bytes")->check(positive)->capture_default_str();
    app.add_option("--max-upload-bytes", options.maxUploadBytes, "body of an upload, bytes")->check(positive)->capture_default_str();
    app.add_option("--max-connections", limits.maxConnections, "open connections in total; beyond: 503")
        ->check(positive)->capture_default_str();
    app.add_option("--max-connections-per-address", limits.maxConnectionsPerAddress,
                   "open connections from one client address; beyond: 503")->check(positive)->capture_default_str();
    // Zero is a valid value here, meaning unlimited, hence the non-negative check where the
    // neighbouring options demand a positive number.
    app.add_option("--writes-per-second", limits.writesPerSecond,
                   "POST/PUT requests per client address and second; beyond: 429 (0: unlimited)")
        ->check(CLI::NonNegativeNumber)->capture_default_str();
    app.add_option("--write-burst", limits.writeBurst, "writes one client address may make at once")->check(positive)->capture_default_str();
    app.add_option("--io-threads", limits.ioThreads, "threads carrying the connections (and answering reads of a local store)")->check(positive)->capture_default_str();
    app.add_option("--handler-threads", limits.handlerThreads, "threads running requests against the store")
        ->check(positive)->capture_default_str();
    app.add_option("--queue-limit", limits.queueLimit, "requests waiting for a handler thread; beyond: 503")
        ->check(positive)->capture_default_str();
    // The delimiter lets one argument carry several addresses separated by commas.
    app.add_option("--proxy-protocol-from", limits.proxyProtocolFrom,
                   "ADDRESS[,ADDRESS...] of proxies passing TCP through (HAProxy's send-proxy or send-proxy-v2): "
                   "their connections must open with a PROXY protocol header, and the client it names is the "
                   "address the per-address limits count; from any other address no header is believed")
        ->delimiter(',');
    // This macro returns from main on a parse error, and also for --help, so nothing after it runs
    // with half-read options.
    CLI11_PARSE(app, argc, argv);
    options.logRequests = !quiet;

    // The address is parsed after the command line, as CLI11 sees it as plain text; a malformed
    // one is reported with the parser's own reason.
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
    // New threads inherit the mask of the thread that makes them, so this must precede Create and
    // Start. A thread left with the signals unblocked could take one with its default action,
    // ending the process without Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed raises SIGPIPE, which by default ends the
    // process; ignored, it leaves the write to fail with an error instead.
    signal(SIGPIPE, SIG_IGN);

    // Has to run before Create, which is given the options with the lowered limit.
    FitConnectionsToOpenFileLimit(limits.maxConnections);
    auto server = backend::BackendServer::Create(options);
    if (!server) {
        engine::LogError("blocktower-backend: {0}", server.error());
        return 1;
    }
    // The port is asked of the server, because with port 0 the system chooses it and options.port
    // would still say 0.
    engine::Log("blocktower-backend: listening on {0}:{1}", options.host, (*server)->Port());
    (*server)->Start();

    int received = 0;
    // Blocks the main thread until a stop signal is pending. One that arrived earlier, during
    // Create or Start, was held back by the mask and is returned here at once, so it is not lost.
    sigwait(&stopSignals, &received);
    engine::Log("blocktower-backend: signal {0}, shutting down", received);
    (*server)->Stop();
    engine::Log("blocktower-backend: stopped");
    return 0;
}
