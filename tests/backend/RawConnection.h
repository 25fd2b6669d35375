#pragma once
// A client connection driven byte by byte, as a hostile or a careless client would: plain TCP
// from a chosen loopback address, optionally TLS (the server's certificate is not checked: these
// clients attack the server, they do not trust it), raw writes and one-answer reads.

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace backend_test {

/// Client TLS settings shared by every raw connection of a test.
class RawTlsContext {
public:
    /// maxVersion: the newest protocol offered (TLS1_2_VERSION, ...); 0: OpenSSL's newest.
    explicit RawTlsContext(int maxVersion = 0);
    ~RawTlsContext();
    RawTlsContext(const RawTlsContext&) = delete;
    RawTlsContext& operator=(const RawTlsContext&) = delete;
    SSL_CTX* Get() const { return ctx; }

private:
    SSL_CTX* ctx = nullptr;
};

/// One HTTP answer as read off the wire.
struct RawAnswer {
    int status = 0;
    std::string head;  ///< status line and headers
    std::string body;
};

class RawConnection {
public:
    /// A TCP connection to 127.0.0.1:port from `source` (any 127.x.y.z); nullptr when it fails.
    static std::unique_ptr<RawConnection> Connect(int port, const std::string& source = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    /// Completes a TLS handshake; false when it fails.
    bool Handshake(const RawTlsContext& tls);
    /// Sends the first half of a real TLS ClientHello and nothing more.
    bool SendHalfAClientHello(const RawTlsContext& tls);
    /// Writes everything (through TLS after a handshake); false once the server has gone.
    bool Send(std::string_view bytes);
    /// True when an answer (or the server's close) can be read without waiting.
    bool Readable() const;
    /// Reads one answer framed by Content-Length; nullopt on close, error or time-out.
    std::optional<RawAnswer> ReadAnswer(std::chrono::milliseconds limit = std::chrono::seconds(5));
    /// True once the server has closed its side (or reset the connection).
    bool ClosedByServer() const;
    int Fd() const { return fd; }

private:
    explicit RawConnection(int fd) : fd(fd) {}
    int ReadSome(char* data, int size);

    int fd = -1;
    SSL* ssl = nullptr;
    std::string pending;  // read past the last answer
};

/// Resident memory of this process, bytes.
std::size_t ResidentMemory();

/// Samples resident memory every few milliseconds from construction on, for the peak growth.
class MemoryWatch {
public:
    MemoryWatch();
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;
    /// Largest growth over the resident memory at construction so far, bytes.
    std::size_t PeakGrowth() const;

private:
    const std::size_t start;
    std::atomic<std::size_t> peak;
    std::atomic<bool> running{true};
    std::thread sampler;
};

}  // namespace backend_test
