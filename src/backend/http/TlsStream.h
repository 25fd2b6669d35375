#pragma once
// A server's TLS stream over a Beast TCP stream (whose time-outs then apply to every TLS
// operation), for Beast's HTTP reads and writes. OpenSSL works on memory BIOs that this stream
// fills from the socket and drains into it, so that buffers exist only while bytes are in flight:
// an idle connection holds its SSL object and nothing else (Asio's own TLS stream keeps four
// 17 KB buffers for each connection from its start to its end).

#include <openssl/ssl.h>

#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/compose.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/ssl/stream_base.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace backend::http {

class TlsStream {
public:
    using next_layer_type = boost::beast::tcp_stream;
    using executor_type = next_layer_type::executor_type;

    TlsStream(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls);
    ~TlsStream();
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    executor_type get_executor() { return next.get_executor(); }
    next_layer_type& next_layer() { return next; }

    /// Server side only.
    template <class Token>
    auto async_handshake(boost::asio::ssl::stream_base::handshake_type, Token&& token) {
        return Run(Step::Handshake, {}, std::forward<Token>(token));
    }
    /// Sends this side's close_notify; the peer's is not waited for.
    template <class Token>
    auto async_shutdown(Token&& token) {
        return Run(Step::Shutdown, {}, std::forward<Token>(token));
    }
    template <class Buffers, class Token>
    auto async_read_some(const Buffers& buffers, Token&& token) {
        return Run(Step::Read, FirstOf(buffers), std::forward<Token>(token));
    }
    /// Takes up to WriteBatchBytes of the buffers at once, so that a header and its body go out in
    /// one write to the socket.
    template <class Buffers, class Token>
    auto async_write_some(const Buffers& buffers, Token&& token) {
        Stage(buffers);
        return Run(Step::Write, {}, std::forward<Token>(token));
    }

private:
    enum class Step { Handshake, Read, Write, Shutdown };
    enum class Outcome { Done, NeedsInput, Failed };
    static constexpr std::size_t WriteBatchBytes = 64 << 10;
    static constexpr std::size_t FlattenBytes = 16 << 10;  // the most plaintext of one TLS record
    // A memory BIO that grew past this is swapped for an empty one once it is drained.
    static constexpr std::size_t KeptBioBytes = 4 << 10;
    static constexpr std::size_t ReadChunkBytes = 17 << 10;  // one TLS record and its header
    // A read from the socket starts small: an idle connection waits for its next request with
    // this much room, and only a read that fills it goes on with ReadChunkBytes.
    static constexpr std::size_t FirstReadBytes = 1024;

    template <class Buffers>
    static boost::asio::mutable_buffer FirstOf(const Buffers& buffers) {
        for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers);
             ++it) {
            const boost::asio::mutable_buffer b(*it);
            if (b.size() > 0) return b;
        }
        return {};
    }
    template <class Buffers>
    void Stage(const Buffers& buffers) {
        staged.clear();
        flat.clear();
        std::size_t total = 0;
        for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers);
             ++it) {
            const boost::asio::const_buffer b(*it);
            if (b.size() == 0) continue;
            if (total > 0 && total + b.size() > WriteBatchBytes) break;
            staged.push_back(b);
            total += b.size();
        }
        // A small answer's header and body go as one TLS record rather than two.
        if (staged.size() > 1 && total <= FlattenBytes) {
            for (const auto& b : staged) flat.append(static_cast<const char*>(b.data()), b.size());
            staged.assign(1, boost::asio::buffer(flat));
        }
        stagedAt = 0;
        stagedDone = 0;
    }

    /// One attempt at the step: what OpenSSL did, with the bytes of a read or write in `done`.
    Outcome Attempt(Step step, boost::asio::mutable_buffer into, std::size_t& done, boost::system::error_code& ec);
    /// Ciphertext OpenSSL wrote and the socket has yet to take.
    boost::asio::const_buffer Pending() const;
    void Sent();
    /// A buffer for the next bytes from the socket, then what came of it.
    boost::asio::mutable_buffer Room();
    void Received(std::size_t n);
    /// Drops buffers that hold nothing now.
    void Settle();

    template <class Token>
    auto Run(Step step, boost::asio::mutable_buffer into, Token&& token) {
        return boost::asio::async_compose<Token, void(boost::system::error_code, std::size_t)>(
            Operation{*this, step, into}, token, next);
    }

    /// Runs one step to its end: OpenSSL's attempts, the ciphertext each leaves sent, and
    /// ciphertext read from the socket for as long as OpenSSL asks for more.
    struct Operation {
        TlsStream& stream;
        Step step;
        boost::asio::mutable_buffer into;
        Outcome outcome = Outcome::Done;
        std::size_t done = 0;
        boost::system::error_code failure;
        enum { Starting, Writing, Reading, Deferred } phase = Starting;

        template <class Self>
        void operator()(Self& self, boost::system::error_code ec = {}, std::size_t n = 0) {
            if (phase == Deferred) return Finish(self, failure);
            if (phase == Writing) {
                if (ec) return Finish(self, ec);
                stream.Sent();
                if (outcome != Outcome::NeedsInput) return Finish(self, failure);
                return ReadMore(self);
            }
            if (phase == Reading) {
                if (ec == boost::asio::error::eof) ec = boost::asio::ssl::error::stream_truncated;
                if (ec) return Finish(self, ec);
                stream.Received(n);
            }
            outcome = stream.Attempt(step, into, done, failure);
            if (const auto out = stream.Pending(); out.size() > 0) {
                phase = Writing;
                return boost::asio::async_write(stream.next, out, std::move(self));
            }
            if (outcome == Outcome::NeedsInput) return ReadMore(self);
            if (phase == Starting) {
                // Done without waiting (bytes OpenSSL had already): the handler still runs as if
                // posted, never inside the call that started the step.
                phase = Deferred;
                return boost::asio::post(stream.next.get_executor(), std::move(self));
            }
            Finish(self, failure);
        }

        template <class Self>
        void ReadMore(Self& self) {
            phase = Reading;
            stream.next.async_read_some(stream.Room(), std::move(self));
        }

        template <class Self>
        void Finish(Self& self, boost::system::error_code ec) {
            stream.Settle();
            self.complete(ec, ec ? 0 : done);
        }
    };

    next_layer_type next;
    SSL* ssl = nullptr;
    BIO* input = nullptr;   // ciphertext from the peer, read by OpenSSL (owned by ssl)
    BIO* output = nullptr;  // ciphertext OpenSSL wrote for the peer (owned by ssl)
    std::array<char, FirstReadBytes> firstRead{};
    std::unique_ptr<char[]> chunk;  // only while reading more than firstRead took
    char* readInto = nullptr;       // firstRead or chunk, for the read under way
    bool moreToRead = false;        // the last read filled firstRead
    std::vector<boost::asio::const_buffer> staged;  // plaintext of the write under way
    std::string flat;                               // or its buffers in one, when small
    std::size_t stagedAt = 0;                       // buffers of it written whole
    std::size_t stagedDone = 0;                     // bytes of it written
};

}  // namespace backend::http
