/*
 * Moves bytes between OpenSSL and two memory BIOs, never reading or writing the socket itself.
 * Operation in the header drives it: Attempt runs OpenSSL, Pending and Sent hand over its
 * ciphertext, Room and Received bring in more, and Settle frees buffers at the end of a step.
 * Attempt is called again after each NeedsInput until it ends otherwise.
 */
#include "TlsStream.h"

#include <openssl/err.h>

namespace backend::http {

namespace {

BIO* EmptyBio() { return BIO_new(BIO_s_mem()); }

/// Bytes a memory BIO has room for, whether or not they are in use.
std::size_t Capacity(BIO* bio) {
    BUF_MEM* memory = nullptr;
    BIO_get_mem_ptr(bio, &memory);
    return memory ? memory->max : 0;
}

}  // namespace

TlsStream::TlsStream(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls)
    : next(std::move(socket)), ssl(SSL_new(tls.native_handle())), input(EmptyBio()), output(EmptyBio()) {
    if (!ssl || !input || !output) {
        // Nothing is owned by `ssl` yet, so each is freed here; the free functions accept null.
        BIO_free(input);
        BIO_free(output);
        SSL_free(ssl);
        throw std::bad_alloc();
    }
    SSL_set_accept_state(ssl);
    // From here `ssl` owns both BIOs, so the destructor frees only `ssl`.
    SSL_set_bio(ssl, input, output);
}

TlsStream::~TlsStream() { SSL_free(ssl); }

TlsStream::Outcome TlsStream::Attempt(Step step, boost::asio::mutable_buffer into, std::size_t& done,
                                      boost::system::error_code& ec) {
    // SSL_get_error also looks at the thread's error queue, where an older failure would be
    // mistaken for this call's.
    ERR_clear_error();
    int result = 0;
    switch (step) {
        case Step::Handshake:
            result = SSL_do_handshake(ssl);
            if (result == 1) return Outcome::Done;
            break;
        case Step::Read: {
            if (into.size() == 0) return Outcome::Done;
            std::size_t got = 0;
            result = SSL_read_ex(ssl, into.data(), into.size(), &got);
            if (result == 1) {
                done = got;
                return Outcome::Done;
            }
            break;
        }
        case Step::Write:
            result = 1;
            // After NeedsInput this goes on at the buffer that did not go through, as OpenSSL
            // requires the same write to be repeated.
            while (stagedAt < staged.size()) {
                std::size_t wrote = 0;
                result = SSL_write_ex(ssl, staged[stagedAt].data(), staged[stagedAt].size(), &wrote);
                if (result != 1) break;
                stagedDone += wrote;
                ++stagedAt;
            }
            if (result == 1) {
                done = stagedDone;
                return Outcome::Done;
            }
            break;
        case Step::Shutdown:
            result = SSL_shutdown(ssl);
            if (result >= 0) return Outcome::Done;  // ours is sent; the peer's may follow or not
            break;
    }
    switch (SSL_get_error(ssl, result)) {
        case SSL_ERROR_WANT_READ: return Outcome::NeedsInput;
        case SSL_ERROR_ZERO_RETURN: ec = boost::asio::error::eof; break;
        case SSL_ERROR_SSL:
            if (const unsigned long code = ERR_get_error(); code != 0) {
                ec = boost::system::error_code(static_cast<int>(code), boost::asio::error::get_ssl_category());
                break;
            }
            [[fallthrough]];
        default: ec = boost::asio::ssl::error::stream_truncated; break;
    }
    return Outcome::Failed;
}

// The bytes stay in the BIO until Sent, so the view holds while the socket write runs.
boost::asio::const_buffer TlsStream::Pending() const {
    BUF_MEM* memory = nullptr;
    BIO_get_mem_ptr(output, &memory);
    return memory ? boost::asio::const_buffer(memory->data, memory->length) : boost::asio::const_buffer();
}

void TlsStream::Sent() { (void)BIO_reset(output); }

boost::asio::mutable_buffer TlsStream::Room() {
    if (!moreToRead) {
        readInto = firstRead.data();
        return boost::asio::buffer(firstRead);
    }
    if (!chunk) chunk = std::make_unique_for_overwrite<char[]>(ReadChunkBytes);
    readInto = chunk.get();
    return boost::asio::buffer(chunk.get(), ReadChunkBytes);
}

void TlsStream::Received(std::size_t n) {
    if (n > 0) BIO_write(input, readInto, static_cast<int>(n));
    // 1024 bytes into firstRead suggest more is waiting, so the next Room gives the 17 KB chunk;
    // any other read goes back to firstRead.
    moreToRead = readInto == firstRead.data() && n == firstRead.size();
}

void TlsStream::Settle() {
    chunk.reset();
    moreToRead = false;
    staged.clear();
    // clear() would keep the memory; swapping with an empty string releases it.
    if (flat.capacity() > KeptBioBytes) std::string().swap(flat);
    // A memory BIO keeps the room it once grew to; a large empty one is swapped for a new one.
    if (BIO_ctrl_pending(input) == 0 && Capacity(input) > KeptBioBytes) {
        if (BIO* fresh = EmptyBio()) {
            // Frees the old BIO and takes over the new one; the old must be empty, or ciphertext
            // would be lost.
            SSL_set0_rbio(ssl, fresh);
            input = fresh;
        }
    }
    if (BIO_ctrl_pending(output) == 0 && Capacity(output) > KeptBioBytes) {
        if (BIO* fresh = EmptyBio()) {
            SSL_set0_wbio(ssl, fresh);
            output = fresh;
        }
    }
}

}  // namespace backend::http
