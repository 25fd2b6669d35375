#pragma once
// PROXY protocol headers as a proxy passing TCP through writes them.

#include <array>
#include <cstdint>
#include <string>

namespace backend_test {

/// Version 1: "PROXY TCP4 CLIENT 127.0.0.1 40000 8000\r\n".
inline std::string ProxyV1(const std::string& client) {
    return "PROXY TCP4 " + client + " 127.0.0.1 40000 8000\r\n";
}

/// Version 2, PROXY command over TCP/IPv4 from `client` (four bytes), with `extra` bytes of
/// extensions after the addresses; or the LOCAL command, with no addresses.
inline std::string ProxyV2(std::array<std::uint8_t, 4> client, bool local = false, std::size_t extra = 0) {
    std::string bytes("\r\n\r\n\0\r\nQUIT\n", 12);
    bytes += static_cast<char>(local ? 0x20 : 0x21);
    bytes += static_cast<char>(local ? 0x00 : 0x11);
    const std::size_t length = (local ? 0 : 12) + extra;
    bytes += static_cast<char>(length >> 8);
    bytes += static_cast<char>(length & 0xFF);
    if (!local) {
        for (const std::uint8_t b : client) bytes += static_cast<char>(b);
        bytes += std::string("\x7f\x00\x00\x01", 4);  // to 127.0.0.1
        bytes += std::string("\x9c\x40\x1f\x40", 4);  // ports 40000, 8000
    }
    bytes += std::string(extra, '\0');
    return bytes;
}

/// Version 2, PROXY command over TCP/IPv6 from `client` (four bytes) written as an IPv6 address,
/// ::ffff:a.b.c.d, as a proxy listening on IPv6 names an IPv4 client.
inline std::string ProxyV2Mapped(std::array<std::uint8_t, 4> client) {
    std::string bytes("\r\n\r\n\0\r\nQUIT\n", 12);
    bytes += "\x21\x21";
    bytes += std::string("\x00\x24", 2);  // 36 bytes of addresses and ports
    bytes += std::string(10, '\0') + "\xff\xff";
    for (const std::uint8_t b : client) bytes += static_cast<char>(b);
    bytes += std::string(15, '\0') + '\x01';      // to ::1
    bytes += std::string("\x9c\x40\x1f\x40", 4);  // ports 40000, 8000
    return bytes;
}

}  // namespace backend_test
