/*
 * Tells from the first bytes of a connection whether they are a PROXY header, and if so how long
 * it is and which client it names. ParseProxyHeader picks the text or the binary parser by the
 * opening bytes. No state is kept between calls, so a caller that got Incomplete passes everything
 * again from the first byte, with more added.
 */
#include "ProxyHeader.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <array>
#include <charconv>

#include "ClientAddress.h"

namespace backend::http {

namespace {

constexpr std::string_view V1Start = "PROXY ";
constexpr std::size_t V1MaxBytes = 107;  // with its CRLF
// The length is given because the signature holds a zero byte, at which a view made from the plain
// literal would end after four bytes.
constexpr std::string_view V2Signature{"\r\n\r\n\0\r\nQUIT\n", 12};
constexpr std::size_t V2FixedBytes = 16;

using Parsed = std::variant<ProxyHeader, ProxyHeaderFault>;

/// True while `bytes` could still be the start of `prefix`, or starts with it.
bool Begins(std::string_view bytes, std::string_view prefix) {
    // "PRO" is compared over 3 bytes and passes, so a caller must check the size before taking the
    // prefix as present.
    const std::size_t n = std::min(bytes.size(), prefix.size());
    return bytes.substr(0, n) == prefix.substr(0, n);
}

std::optional<std::string> Address(std::string_view text, bool v6) {
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address(std::string(text), ec);
    // TCP4 with an IPv6 address, or the reverse, is refused.
    if (ec || address.is_v6() != v6) return std::nullopt;
    return ClientAddress(address);
}

bool IsPort(std::string_view text) {
    if (text.empty() || text.size() > 5 || (text.size() > 1 && text[0] == '0')) return false;
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be digits: 80x stops early and fails, as does 70000 by its size, while 0
    // passes.
    return ec == std::errc() && end == text.data() + text.size() && port <= 65535;
}

// "PROXY TCP4 SRC DST SPORT DPORT\r\n", "PROXY TCP6 ...\r\n" or "PROXY UNKNOWN ...\r\n".
Parsed ParseV1(std::string_view bytes) {
    const std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) {
        return bytes.size() >= V1MaxBytes ? ProxyHeaderFault::Invalid : ProxyHeaderFault::Incomplete;
    }
    // A CRLF at index 105 makes exactly 107 bytes and passes; one at 106 is refused.
    if (end + 2 > V1MaxBytes) return ProxyHeaderFault::Invalid;
    std::string_view line = bytes.substr(V1Start.size(), end - V1Start.size());
    if (line == "UNKNOWN" || line.substr(0, 8) == "UNKNOWN ") return ProxyHeader{end + 2, std::nullopt};
    std::array<std::string_view, 5> words;
    std::size_t count = 0;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        const std::string_view word = line.substr(0, space);
        // Two spaces in a row give an empty word; the count test keeps a sixth word from being
        // written past the array.
        if (word.empty() || count == words.size()) return ProxyHeaderFault::Invalid;
        words[count++] = word;
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
        if (line.empty()) return ProxyHeaderFault::Invalid;  // a trailing space
    }
    if (count != 5 || (words[0] != "TCP4" && words[0] != "TCP6")) return ProxyHeaderFault::Invalid;
    const bool v6 = words[0] == "TCP6";
    auto client = Address(words[1], v6);
    // The destination and both ports must be valid, though only the source address is kept.
    if (!client || !Address(words[2], v6) || !IsPort(words[3]) || !IsPort(words[4])) return ProxyHeaderFault::Invalid;
    return ProxyHeader{end + 2, std::move(client)};
}

Parsed ParseV2(std::string_view bytes) {
    if (bytes.size() < V2FixedBytes) return ProxyHeaderFault::Incomplete;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned version = byte(12) >> 4;
    const unsigned command = byte(12) & 0x0F;
    const unsigned family = byte(13);
    // Bytes 14 and 15 hold the body's size, high byte first: 0x00 0x0C is 12, so the header is 28
    // bytes long.
    const std::size_t length = V2FixedBytes + (std::size_t{byte(14)} << 8 | byte(15));
    // Checked before waiting for the body, so a header too long to be accepted fails at once.
    if (version != 2 || command > 1 || length > MaxProxyHeaderBytes) return ProxyHeaderFault::Invalid;
    if (bytes.size() < length) return ProxyHeaderFault::Incomplete;
    if (command == 0) return ProxyHeader{length, std::nullopt};  // LOCAL: the proxy's own, say a health check

    const std::size_t body = length - V2FixedBytes;
    const std::string_view from = bytes.substr(V2FixedBytes);
    switch (family) {
        case 0x11:  // TCP over IPv4: source, destination, ports
            // Two 4-byte addresses and two 2-byte ports; anything after them counts in the length
            // but is not read.
            if (body < 12) return ProxyHeaderFault::Invalid;
            {
                boost::asio::ip::address_v4::bytes_type raw{};
                std::copy_n(from.begin(), raw.size(), raw.begin());
                return ProxyHeader{length, ClientAddress(boost::asio::ip::address_v4(raw))};
            }
        case 0x21:  // TCP over IPv6
            if (body < 36) return ProxyHeaderFault::Invalid;
            {
                boost::asio::ip::address_v6::bytes_type raw{};
                std::copy_n(from.begin(), raw.size(), raw.begin());
                return ProxyHeader{length, ClientAddress(boost::asio::ip::address_v6(raw))};
            }
        case 0x00:  // unspecified: the proxy could not tell
            return ProxyHeader{length, std::nullopt};
        default:  // UDP, Unix sockets: not a TCP client
            return ProxyHeaderFault::Invalid;
    }
}

}  // namespace

std::variant<ProxyHeader, ProxyHeaderFault> ParseProxyHeader(std::string_view bytes) {
    if (bytes.empty()) return ProxyHeaderFault::Incomplete;
    if (Begins(bytes, V1Start)) return bytes.size() < V1Start.size() ? Parsed(ProxyHeaderFault::Incomplete) : ParseV1(bytes);
    if (Begins(bytes, V2Signature)) {
        return bytes.size() < V2Signature.size() ? Parsed(ProxyHeaderFault::Incomplete) : ParseV2(bytes);
    }
    return ProxyHeaderFault::Invalid;
}

}  // namespace backend::http
