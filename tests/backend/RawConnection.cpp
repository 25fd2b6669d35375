#include "RawConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace backend_test {

RawTlsContext::RawTlsContext(int maxVersion) : ctx(SSL_CTX_new(TLS_client_method())) {
    SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
    if (maxVersion != 0) SSL_CTX_set_max_proto_version(ctx, maxVersion);
}

RawTlsContext::~RawTlsContext() { SSL_CTX_free(ctx); }

std::unique_ptr<RawConnection> RawConnection::Connect(int port, const std::string& source) {
    // TLS writes to a connection the server closed must fail, not kill the test.
    static const bool ignoringBrokenPipes = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignoringBrokenPipes;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Port 0 in `from` lets the system choose the local port; only the source address is fixed.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return nullptr;
    }
    // Blocking calls give up rather than hang a test.
    timeval limit{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    return std::unique_ptr<RawConnection>(new RawConnection(fd));
}

RawConnection::~RawConnection() {
    // SSL_set_fd leaves ownership of the descriptor here, so it is closed separately. No
    // close_notify is sent: the server just sees the TCP connection end.
    if (ssl) SSL_free(ssl);
    if (fd >= 0) close(fd);
}

bool RawConnection::Handshake(const RawTlsContext& tls) {
    ssl = SSL_new(tls.Get());
    SSL_set_fd(ssl, fd);
    return SSL_connect(ssl) == 1;
}

bool RawConnection::SendHalfAClientHello(const RawTlsContext& tls) {
    SSL* probe = SSL_new(tls.Get());
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    // The probe owns both memory BIOs from here on, so `out` has to be read before SSL_free. The
    // member ssl is not touched, and the connection stays plain.
    SSL_set_bio(probe, in, out);
    SSL_connect(probe);  // wants to read the answer; the hello is in `out`
    std::vector<char> hello(static_cast<std::size_t>(BIO_ctrl_pending(out)));
    const int size = BIO_read(out, hello.data(), static_cast<int>(hello.size()));
    SSL_free(probe);
    if (size <= 2) return false;
    return ::send(fd, hello.data(), static_cast<std::size_t>(size / 2), MSG_NOSIGNAL) == size / 2;
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // SSL_write takes an int length; over TLS, 2.5 MiB goes out as 1, 1 and 0.5 MiB.
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
        const long sent = ssl ? SSL_write(ssl, bytes.data(), chunk)
                              : ::send(fd, bytes.data(), static_cast<std::size_t>(chunk), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool RawConnection::Readable() const {
    // poll sees the socket alone, so bytes already taken from it are looked for first.
    if (!pending.empty() || (ssl && SSL_pending(ssl) > 0)) return true;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    if (!ssl) return true;
    // The bytes may be TLS housekeeping (session tickets) rather than an answer: peek without
    // blocking to find out.
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    char byte = 0;
    // Peeking leaves the byte for ReadAnswer. WANT_READ means that no answer data has come; a
    // close or an error counts as readable.
    const int n = SSL_peek(ssl, &byte, 1);
    const bool answer = n > 0 || SSL_get_error(ssl, n) != SSL_ERROR_WANT_READ;
    fcntl(fd, F_SETFL, flags);
    return answer;
}

int RawConnection::ReadSome(char* data, int size) {
    if (ssl) return SSL_read(ssl, data, size);
    return static_cast<int>(::recv(fd, data, static_cast<std::size_t>(size), 0));
}

std::optional<RawAnswer> RawConnection::ReadAnswer(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // A reference, so what has arrived stays in pending when the call times out.
    std::string& data = pending;
    std::size_t headEnd = std::string::npos;
    std::size_t length = 0;
    char chunk[16384];
    while (true) {
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::string head = data.substr(0, headEnd);
            for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const auto at = head.find("content-length:");
            // 15 is the length of "content-length:"; std::stoul skips the space after it. Without
            // the header the answer ends at the blank line.
            length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
        }
        // With the blank line found at 100 and a length of 20, 124 bytes are needed. Testing
        // before polling lets a whole answer already in pending return at once.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) break;
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        if (!(ssl && SSL_pending(ssl) > 0)) {
            pollfd p{fd, POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            // At least 1 ms, because a negative time-out would make poll wait without end.
            if (poll(&p, 1, static_cast<int>(std::max<long long>(1, left.count()))) <= 0) continue;
        }
        const int n = ReadSome(chunk, sizeof chunk);
        if (n <= 0) {
            if (ssl && SSL_get_error(ssl, n) == SSL_ERROR_WANT_READ) continue;
            return std::nullopt;
        }
        data.append(chunk, static_cast<std::size_t>(n));
    }
    RawAnswer answer;
    answer.head = data.substr(0, headEnd);
    answer.body = data.substr(headEnd + 4, length);
    data.erase(0, headEnd + 4 + length);
    // In "HTTP/1.1 201 Created" the code is the 3 characters from position 9; any other start
    // leaves status 0.
    if (answer.head.rfind("HTTP/1.", 0) == 0 && answer.head.size() >= 12) answer.status = std::stoi(answer.head.substr(9, 3));
    return answer;
}

bool RawConnection::ClosedByServer() const {
    // POLLRDHUP reports the peer's close even while unread data remains; a TLS close_notify alone
    // does not count.
    pollfd p{fd, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

namespace {
std::size_t StatusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0) {
            std::istringstream fields(line.substr(std::string(name).size()));
            std::size_t kib = 0;
            fields >> kib;
            // The kernel gives kB: 1234 becomes 1263616 bytes.
            return kib * 1024;
        }
    }
    return 0;
}
}  // namespace

std::size_t ResidentMemory() { return StatusField("VmRSS:"); }

MemoryWatch::MemoryWatch() : start(ResidentMemory()), peak(start) {
    sampler = std::thread([this] {
        while (running) {
            const std::size_t now = ResidentMemory();
            // No compare-exchange is needed: after construction only this thread writes peak.
            if (now > peak) peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

MemoryWatch::~MemoryWatch() {
    // Must come before the join, or the sampling loop would not end.
    running = false;
    sampler.join();
}

std::size_t MemoryWatch::PeakGrowth() const { return peak - start; }

}  // namespace backend_test
