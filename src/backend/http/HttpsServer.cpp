/*
 * Listens for TCP connections, admits or refuses each by its client's address, and hands it to a
 * session that carries it from there. Create() reports a bad proxy, certificate or address as a
 * failure and arms the first accept; Run() or Start() then puts threads on the event loops. The
 * acceptor and both timers belong to the first loop, while sockets are dealt out over all of them.
 * Limits, handler pool and refusal counts sit in one context shared by the sessions, which it has
 * to outlive.
 */
#include "HttpsServer.h"

#include <openssl/ssl.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/steady_timer.hpp>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "ClientAddress.h"
#include "HttpsSession.h"
#include "ProxyHandshake.h"
#include "ServerContext.h"
#include "platform/engine/log/Log.h"

namespace backend::http {

namespace {
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Connections being answered 503 at once; beyond this an over-limit connection is closed unanswered.
constexpr std::size_t RefusalsInFlight = 64;

std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

// A count of 0 still gives one loop, which `io` needs; each is held by pointer because an
// io_context cannot be moved.
std::vector<std::unique_ptr<asio::io_context>> MakeLoops(std::size_t count) {
    std::vector<std::unique_ptr<asio::io_context>> loops;
    for (std::size_t i = 0; i < std::max<std::size_t>(1, count); ++i) loops.push_back(std::make_unique<asio::io_context>(1));
    return loops;
}

std::vector<asio::executor_work_guard<asio::io_context::executor_type>> Guard(
    const std::vector<std::unique_ptr<asio::io_context>>& loops) {
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    for (const auto& loop : loops) guards.push_back(asio::make_work_guard(*loop));
    return guards;
}
}  // namespace

// Callbacks capture this object's address, so it stays where Create() made it and only the pointer
// to it moves.
struct HttpsServer::State {
    State(HttpsServerSettings s, const RouteTable& routes)
        : settings(std::move(s)), context(routes, settings.limits, settings.defaultBodyLimit, settings.logRequests) {}

    void Accept() {
        // Each connection lives on one I/O thread, taken in turn: a thread of its own per loop, so
        // an event never wakes a second thread, and no strand is needed.
        asio::io_context& carrier = *loops[nextLoop++ % loops.size()];
        // One accept is pending at a time, and its callback runs on the first loop while the new
        // socket is bound to `carrier`. With three loops, connections go to 0, 1, 2, 0 and so on.
        acceptor.async_accept(carrier, [this](boost::system::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            if (ec) {
                // Out of descriptors, most likely: wait a little rather than spin.
                context.refusals.Count(Refusal::OverTotalConnections);
                retry.expires_after(std::chrono::milliseconds(50));
                retry.async_wait([this](boost::system::error_code waited) {
                    if (!waited) Accept();
                });
                return;
            }
            Admit(std::move(socket));
            Accept();
        });
    }

    void Admit(tcp::socket socket) {
        boost::system::error_code ec;
        const auto remote = socket.remote_endpoint(ec);
        if (ec) return;
        socket.set_option(tcp::no_delay(true), ec);
        std::string address = ClientAddress(remote.address());
        // A connection from a listed proxy is not admitted under the proxy's address, or all
        // clients behind it would count as one; it goes to AdmitClient() only once the header has
        // given the client's address.
        if (proxies.count(address) == 0) return AdmitClient(std::move(socket), std::move(address));
        ReadProxyHeader(
            std::move(socket), std::move(address), Seconds(settings.limits.handshakeSeconds),
            [this](tcp::socket carried, std::string client) { AdmitClient(std::move(carried), std::move(client)); },
            [this] { context.refusals.Count(Refusal::ProxyHeader); });
    }

    /// Admits a connection under its client's address.
    void AdmitClient(tcp::socket socket, std::string address) {
        const Admission admission = context.gate.Admit(address);
        if (admission == Admission::Admitted) return StartSession(std::move(socket), context, std::move(address), 0);
        context.refusals.Count(admission == Admission::OverTotal ? Refusal::OverTotalConnections
                                                                 : Refusal::OverAddressConnections);
        // fetch_add() returns the count before this one, so 64 refusals may be in flight and the
        // next takes its own count back. Adding before comparing keeps two threads from both
        // taking the last place; a session started with 503 lowers the count as it ends.
        if (context.refusing.fetch_add(1) >= RefusalsInFlight) {
            --context.refusing;
            context.refusals.Count(Refusal::TooManyRefusalsInFlight);
            return;  // closed as the socket goes
        }
        StartSession(std::move(socket), context, std::move(address), 503);
    }

    void FlushRefusals() {
        flush.expires_after(std::chrono::seconds(1));
        flush.async_wait([this](boost::system::error_code ec) {
            if (ec) return;
            context.refusals.Flush();
            FlushRefusals();
        });
    }

    HttpsServerSettings settings;
    std::set<std::string> proxies;  // as ClientAddress() writes them
    ServerContext context;
    // Declared after the context: connections still open when the loop goes refer to it.
    // One event loop per I/O thread; the first also accepts.
    std::vector<std::unique_ptr<asio::io_context>> loops = MakeLoops(settings.limits.ioThreads);
    asio::io_context& io = *loops.front();
    // The other loops run until stopped, with or without connections.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning = Guard(loops);
    std::size_t nextLoop = 0;  // on the first loop's thread only
    tcp::acceptor acceptor{io};
    asio::steady_timer retry{io};
    asio::steady_timer flush{io};
    // Guards `threads` and `stopped`, so that no thread is added once Stop() has begun.
    std::mutex threadsMutex;
    std::vector<std::thread> threads;
    bool stopped = false;
};

HttpsServer::HttpsServer(std::unique_ptr<State> s) : state(std::move(s)) {}

HttpsServer::~HttpsServer() { Stop(); }

engine::Result<std::unique_ptr<HttpsServer>> HttpsServer::Create(HttpsServerSettings settings, const RouteTable& routes) {
    using R = engine::Result<std::unique_ptr<HttpsServer>>;
    auto state = std::make_unique<State>(std::move(settings), routes);
    const HttpsServerSettings& s = state->settings;

    boost::system::error_code ec;
    for (const std::string& proxy : s.limits.proxyProtocolFrom) {
        const auto address = asio::ip::make_address(proxy, ec);
        if (ec) return R::Failure("HttpsServer::Create(): not an IP address of a proxy: " + proxy);
        state->proxies.insert(ClientAddress(address));
    }

    auto& tls = state->context.tls;
    tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    // An idle connection gives its TLS buffers back.
    SSL_CTX_set_mode(tls.native_handle(), SSL_MODE_RELEASE_BUFFERS);
    tls.use_certificate_chain_file(s.certFile, ec);
    if (!ec) tls.use_private_key_file(s.keyFile, asio::ssl::context::pem, ec);
    if (ec) {
        return R::Failure("HttpsServer::Create(): cannot load the certificate " + s.certFile + " or key " + s.keyFile +
                          ": " + ec.message());
    }

    tcp::resolver resolver(state->io);
    const auto endpoints = resolver.resolve(s.host, std::to_string(s.port), tcp::resolver::passive, ec);
    if (ec || endpoints.empty()) return R::Failure("HttpsServer::Create(): cannot resolve " + s.host);
    const tcp::endpoint endpoint = *endpoints.begin();
    auto& acceptor = state->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // From here each step runs only while `ec` is clear, so the first error is the one reported.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        return R::Failure("HttpsServer::Create(): cannot bind " + s.host + ":" + std::to_string(s.port) + ": " +
                          ec.message());
    }
    // These only queue work on the first loop; their callbacks wait until Run() or Start() gives
    // it a thread. The port already listens, so early clients wait in the system's backlog.
    state->Accept();
    state->FlushRefusals();
    return R(std::unique_ptr<HttpsServer>(new HttpsServer(std::move(state))));
}

int HttpsServer::Port() const {
    // Asks the socket rather than the settings, where port 0 means any free one; gives 0 once the
    // acceptor is closed.
    boost::system::error_code ec;
    const auto endpoint = state->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

std::size_t HttpsServer::OpenConnections() const { return state->context.gate.Open(); }

std::size_t HttpsServer::ConnectionLimit() const { return state->context.gate.Total(); }

void HttpsServer::Run() {
    {
        const std::lock_guard lock(state->threadsMutex);
        if (state->stopped) return;
        // Counts from 1, as the calling thread runs the first loop itself below; Stop() ends that
        // loop but does not join the caller.
        for (std::size_t i = 1; i < state->loops.size(); ++i) {
            state->threads.emplace_back([loop = state->loops[i].get()] { loop->run(); });
        }
    }
    // A loop stopped before run() returns from it at once, so a Stop() that comes just after the
    // lock is released is not missed.
    state->io.run();
}

void HttpsServer::Start() {
    const std::lock_guard lock(state->threadsMutex);
    if (state->stopped) return;
    for (const auto& loop : state->loops) state->threads.emplace_back([loop = loop.get()] { loop->run(); });
}

void HttpsServer::Stop() {
    {
        // The lock is let go before the work below, which takes it again to join; a second call
        // leaves here.
        const std::lock_guard lock(state->threadsMutex);
        if (state->stopped) return;
        state->stopped = true;
    }
    // An acceptor or timer must not be used from two threads at once, so the closing is done on
    // the loop that owns them.
    asio::post(state->io, [this] {
        boost::system::error_code ignored;
        state->acceptor.close(ignored);
        state->retry.cancel();
        state->flush.cancel();
    });
    // Stopped before the loops, so that they still run while the last handlers start their
    // answers.
    state->context.pool.Stop();
    state->context.refusals.Flush(std::chrono::steady_clock::now(), true);
    for (const auto& loop : state->loops) loop->stop();
    const std::lock_guard lock(state->threadsMutex);
    // Stop() must not be called on one of these threads, as a thread cannot join itself.
    for (std::thread& t : state->threads) {
        if (t.joinable()) t.join();
    }
}

}  // namespace backend::http
