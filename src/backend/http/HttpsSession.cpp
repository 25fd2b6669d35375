#include "HttpsSession.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <vector>
#include <chrono>
#include <cmath>
#include <optional>

#include "ServerContext.h"
#include "TlsStream.h"
#include "platform/engine/json/Json.h"
#include "platform/engine/log/Log.h"

namespace backend::http {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;
using Stream = TlsStream;

// How long a refused connection may take to send the request it is refused.
constexpr double RefusalSeconds = 2;
// After an answer that leaves part of the request unread, how long its bytes are read and
// dropped so that the client sees the answer rather than a reset.
constexpr double LingerSeconds = 2;
constexpr double CloseNotifySeconds = 1;

std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

const char* ErrorText(int status) {
    switch (status) {
        case 400: return "Bad request.";
        case 404: return "Not found.";
        case 405: return "Method not allowed.";
        case 413: return "Request body too large.";
        case 429: return "Too many writes; try again later.";
        case 431: return "Request headers too large.";
        case 503: return "Server busy; try again later.";
        default: return status >= 500 ? "Server error." : "Request refused.";
    }
}

Response ErrorAnswer(int status, const char* detail = nullptr) {
    Response res;
    res.status = status;
    res.set_content(engine::Json{{"detail", detail ? detail : ErrorText(status)}}.dump(), "application/json");
    return res;
}

bool IsWrite(const std::string& method) { return method != "GET" && method != "HEAD" && method != "OPTIONS"; }

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, ServerContext& context, std::string address, int refuseWith)
        : stream(std::move(socket), context.tls), context(context), address(std::move(address)), refuseWith(refuseWith) {}

    ~Session() {
        if (refuseWith != 0) {
            --context.refusing;
        } else {
            context.gate.Release(address);
        }
    }

    void Start() {
        const double limit = refuseWith != 0 ? std::min(RefusalSeconds, context.limits.handshakeSeconds)
                                             : context.limits.handshakeSeconds;
        beast::get_lowest_layer(stream).expires_after(Seconds(limit));
        stream.async_handshake(asio::ssl::stream_base::server,
                               [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHandshake(ec); });
    }

private:
    void OnHandshake(beast::error_code ec) {
        if (ec) {
            if (ec == beast::error::timeout) context.refusals.Count(Refusal::HandshakeOrHeaderTimeout);
            return;
        }
        ReadHeader();
    }

    void ReadHeader() {
        parser.emplace();
        parser->header_limit(static_cast<std::uint32_t>(context.limits.maxHeaderBytes));
        // The route's own limit is applied once the path is known.
        parser->body_limit(std::numeric_limits<std::uint64_t>::max());
        if (!firstRequest) {
            if (buffer.size() == 0) buffer.shrink_to_fit();
            beast::get_lowest_layer(stream).expires_after(Seconds(context.limits.idleSeconds));
        }
        bhttp::async_read_header(stream, buffer, *parser,
                                 [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        const bool first = firstRequest;
        firstRequest = false;
        if (ec == bhttp::error::header_limit) return Refuse(Refusal::HeaderTooLarge, ErrorAnswer(431));
        if (ec == beast::error::timeout) {
            if (first) context.refusals.Count(Refusal::HandshakeOrHeaderTimeout);
            return;
        }
        if (ec == bhttp::error::end_of_stream || ec == asio::error::eof || ec == asio::ssl::error::stream_truncated) {
            return Close();
        }
        if (ec) {
            if (ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category()) {
                return Refuse(Refusal::MalformedRequest, ErrorAnswer(400));
            }
            return;  // the connection failed
        }

        const auto& header = parser->get();
        request = std::make_unique<Request>();
        request->method = std::string(header.method_string());
        request->target = std::string(header.target());
        std::size_t count = 0;
        for (const auto& field : header) {
            if (++count > context.limits.maxHeaderCount) return Refuse(Refusal::HeaderTooLarge, ErrorAnswer(431));
            request->headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        keepAlive = header.keep_alive() && header.version() >= 11;
        if (refuseWith != 0) {
            Response refused = ErrorAnswer(refuseWith);
            refused.set_header("Retry-After", "1");
            return Refuse(std::nullopt, std::move(refused));
        }

        ParseTarget(*request);
        route = context.routes.Find(*request);
        const std::size_t limit = route && route->bodyLimit ? *route->bodyLimit : context.defaultBodyLimit;
        if (const auto length = parser->content_length(); length && *length > limit) {
            return Refuse(Refusal::BodyTooLarge, ErrorAnswer(413));
        }
        parser->body_limit(limit);

        if (IsWrite(request->method)) {
            const auto wait = context.writes.TryWrite(address);
            if (wait > std::chrono::steady_clock::duration::zero()) {
                Response refused = ErrorAnswer(429);
                const auto seconds = std::max<long long>(1, static_cast<long long>(
                                                                std::ceil(std::chrono::duration<double>(wait).count())));
                refused.set_header("Retry-After", std::to_string(seconds));
                return Refuse(Refusal::WriteRate, std::move(refused), !parser->is_done());
            }
        }

        beast::get_lowest_layer(stream).expires_after(Seconds(context.limits.bodySeconds));
        if (parser->is_done()) return OnBody({});
        if (bhttp::token_list(header[bhttp::field::expect]).exists("100-continue")) {
            auto go = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_, 11);
            bhttp::async_write(stream, *go, [self = shared_from_this(), go](beast::error_code written, std::size_t) {
                if (written) return;
                self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        bhttp::async_read(stream, buffer, *parser,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
    }

    void OnBody(beast::error_code ec) {
        if (ec == bhttp::error::body_limit) return Refuse(Refusal::BodyTooLarge, ErrorAnswer(413));
        if (ec == beast::error::timeout) return;
        if (ec) {
            if (ec.category() == bhttp::make_error_code(bhttp::error::bad_target).category()) {
                return Refuse(Refusal::MalformedRequest, ErrorAnswer(400));
            }
            return;
        }
        request->body = parser->release().body();
        if (request->is_multipart_form_data() && !ParseMultipartForm(*request)) {
            return Answer(ErrorAnswer(400, "Malformed multipart form."));
        }
        // A handler that never waits answers at once, from this thread.
        if (!route || route->runs == Runs::OnIoThread) return Handle();
        auto self = shared_from_this();
        const bool queued = context.pool.TryPost([self] { self->Handle(); });
        if (!queued) {
            Response busy = ErrorAnswer(503);
            busy.set_header("Retry-After", "1");
            context.refusals.Count(Refusal::QueueFull);
            Answer(std::move(busy));
        }
    }

    /// On a handler thread, or on this connection's I/O thread for a route that runs there.
    void Handle() {
        Response res;
        if (!route) {
            res = ErrorAnswer(404);
        } else {
            try {
                route->handler(*request, res);
            } catch (const std::exception& e) {
                engine::LogError("BackendServer: {0} {1} failed: {2}", request->method, request->path, e.what());
                res = ErrorAnswer(500);
            }
        }
        if (res.body.empty() && res.status >= 400) res = ErrorAnswer(res.status);
        if (context.logRequests) {
            engine::Log("{0} {1} {2} {3}", request->method, request->target, res.status, res.body.size());
        }
        // Started from here even on a handler thread: no operation of this connection is under
        // way meanwhile (its request was read whole, and nothing else reads or writes it), so
        // the answer goes out at once rather than after waking the I/O thread; its completion
        // runs on the I/O thread as every other does.
        Answer(std::move(res));
    }

    /// Answers and closes, reading and dropping what is left of the request first when
    /// `unread`; `reason` is counted in the refusal log.
    void Refuse(std::optional<Refusal> reason, Response res, bool unread = true) {
        if (reason) context.refusals.Count(*reason);
        keepAlive = false;
        linger = unread;
        Answer(std::move(res));
    }

    void Answer(Response res) {
        answer = std::make_unique<bhttp::response<bhttp::string_body>>(static_cast<bhttp::status>(res.status), 11);
        for (auto& [name, value] : res.headers) answer->set(name, value);
        answer->body() = std::move(res.body);
        answer->keep_alive(keepAlive);
        answer->prepare_payload();
        request.reset();
        beast::get_lowest_layer(stream).expires_after(Seconds(context.limits.bodySeconds));
        bhttp::async_write(stream, *answer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->OnWritten(ec);
        });
    }

    void OnWritten(beast::error_code ec) {
        answer.reset();
        if (ec) return;
        if (keepAlive) return ReadHeader();
        if (linger) return Linger();
        Close();
    }

    /// Stops sending, then drops what the client still sends until it closes or time is up.
    void Linger() {
        auto& tcpStream = beast::get_lowest_layer(stream);
        beast::error_code ignored;
        tcpStream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        tcpStream.expires_after(Seconds(LingerSeconds));
        dropped.resize(16 << 10);
        Drain();
    }

    void Drain() {
        beast::get_lowest_layer(stream).async_read_some(
            asio::buffer(dropped), [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (!ec) self->Drain();
            });
    }

    void Close() {
        beast::get_lowest_layer(stream).expires_after(Seconds(CloseNotifySeconds));
        stream.async_shutdown([self = shared_from_this()](beast::error_code, std::size_t) {});
    }

    Stream stream;
    ServerContext& context;
    const std::string address;
    const int refuseWith;
    beast::flat_buffer buffer;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser;
    std::unique_ptr<Request> request;  // not moved once routed: its matches point into its path
    const Route* route = nullptr;
    std::unique_ptr<bhttp::response<bhttp::string_body>> answer;
    std::vector<char> dropped;  // only while lingering
    bool firstRequest = true;
    bool keepAlive = false;
    bool linger = false;
};

}  // namespace

void StartSession(tcp::socket socket, ServerContext& context, std::string address, int refuseWith) {
    std::shared_ptr<Session> session;
    try {
        session = std::make_shared<Session>(std::move(socket), context, address, refuseWith);
    } catch (const std::exception& e) {
        // Out of memory for the connection's TLS state: it is closed, the server goes on, and
        // its place under the limits is given back here, as a session never made cannot.
        engine::LogError("BackendServer: cannot take a connection from {0}: {1}", address, e.what());
        if (refuseWith != 0) {
            --context.refusing;
        } else {
            context.gate.Release(address);
        }
        return;
    }
    session->Start();
}

}  // namespace backend::http
