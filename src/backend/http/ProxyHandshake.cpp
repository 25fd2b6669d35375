#include "ProxyHandshake.h"

#include <boost/asio/steady_timer.hpp>

#include <array>
#include <memory>

#include "ProxyHeader.h"

namespace backend::http {

namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

class ProxyHandshake : public std::enable_shared_from_this<ProxyHandshake> {
public:
    ProxyHandshake(tcp::socket s, std::string proxy, std::function<void(tcp::socket, std::string)> done,
                   std::function<void()> failed)
        : socket(std::move(s)), timer(socket.get_executor()), proxy(std::move(proxy)), done(std::move(done)),
          failed(std::move(failed)) {}

    void Start(std::chrono::steady_clock::duration limit) {
        timer.expires_after(limit);
        timer.async_wait([self = shared_from_this()](boost::system::error_code ec) {
            if (ec) return;
            boost::system::error_code ignored;
            self->socket.close(ignored);  // the waiting read then fails
        });
        Wait();
    }

private:
    void Wait() {
        socket.async_wait(tcp::socket::wait_read,
                          [self = shared_from_this()](boost::system::error_code ec) { self->OnReadable(ec); });
    }

    // Looks at what has come without taking it: bytes are taken only while they are known to be
    // the header's, so none of the client's own is lost.
    void OnReadable(boost::system::error_code ec) {
        if (ec) return Fail();
        std::array<char, MaxProxyHeaderBytes> peeked{};
        const std::size_t room = peeked.size() - taken.size();
        socket.non_blocking(true, ec);
        const std::size_t seen = ec ? 0 : socket.receive(asio::buffer(peeked.data(), room), tcp::socket::message_peek, ec);
        if (ec == asio::error::would_block) return Wait();
        if (ec || seen == 0) return Fail();
        std::string bytes = taken + std::string(peeked.data(), seen);
        const auto parsed = ParseProxyHeader(bytes);
        if (const auto* fault = std::get_if<ProxyHeaderFault>(&parsed)) {
            if (*fault == ProxyHeaderFault::Invalid || bytes.size() >= MaxProxyHeaderBytes) return Fail();
            // All of it is the header's so far: take it, and wait for the rest.
            if (!Take(seen)) return Fail();
            taken = std::move(bytes);
            return Wait();
        }
        const ProxyHeader& header = std::get<ProxyHeader>(parsed);
        if (!Take(header.length - taken.size())) return Fail();
        timer.cancel();
        socket.non_blocking(false, ec);
        if (ec) return Fail();
        done(std::move(socket), header.client.value_or(proxy));
    }

    /// Reads and drops `count` bytes already in the socket's queue.
    bool Take(std::size_t count) {
        std::array<char, MaxProxyHeaderBytes> sink{};
        boost::system::error_code ec;
        const std::size_t got = socket.receive(asio::buffer(sink.data(), count), 0, ec);
        return !ec && got == count;
    }

    void Fail() {
        timer.cancel();
        boost::system::error_code ignored;
        socket.close(ignored);
        failed();
    }

    tcp::socket socket;
    asio::steady_timer timer;
    const std::string proxy;
    std::function<void(tcp::socket, std::string)> done;
    std::function<void()> failed;
    std::string taken;  // the header's bytes read so far
};

}  // namespace

void ReadProxyHeader(tcp::socket socket, std::string proxyAddress, std::chrono::steady_clock::duration limit,
                     std::function<void(tcp::socket, std::string)> done, std::function<void()> failed) {
    std::make_shared<ProxyHandshake>(std::move(socket), std::move(proxyAddress), std::move(done), std::move(failed))
        ->Start(limit);
}

}  // namespace backend::http
