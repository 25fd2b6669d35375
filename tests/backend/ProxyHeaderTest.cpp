/*
 * Feeds ParseProxyHeader a table of byte strings and checks what it returns: a header with its
 * length and client, or a fault. Well-formed headers come mostly from the builders in
 * ProxyBytes.h; damaged ones are written out or made by changing a byte or cutting the string. The
 * two faults are kept apart because Incomplete means that more bytes may still complete the
 * header, while Invalid means that they cannot.
 */
#include <gtest/gtest.h>

#include "ProxyBytes.h"
#include "backend/http/ProxyHeader.h"

namespace backend_test {
namespace {

using backend::http::ParseProxyHeader;
using backend::http::ProxyHeader;
using backend::http::ProxyHeaderFault;

TEST(ProxyHeader, NamesTheClientOrSaysWhyNot) {
    const std::string v2 = ProxyV2({10, 1, 2, 3});
    // Keeps the signature and the version byte of the IPv4 header; the high length byte at 14 is
    // already 0.
    std::string v6(v2);
    v6[13] = 0x21;  // TCP over IPv6: 36 bytes of addresses and ports
    v6[15] = 36;
    v6.resize(16);
    // Client 2001:db8::7 (4 + 11 + 1 bytes), an all-zero destination (16) and ports 40000 and 8000
    // (4) make the 36 bytes announced, 52 with the 16 in front.
    v6 += std::string("\x20\x01\x0d\xb8", 4) + std::string(11, '\0') + '\x07' + std::string(16, '\0') + "\x9c\x40\x1f\x40";
    struct Case {
        const char* name;
        std::string bytes;
        // Empty when the bytes must parse; when set, length and client are not compared.
        std::optional<ProxyHeaderFault> fault;
        std::size_t length;            // of the header, when parsed
        std::optional<std::string> client;
    };
    const Case cases[] = {
        {"v1 TCP4", ProxyV1("10.1.2.3") + "\x16\x03\x01", std::nullopt, ProxyV1("10.1.2.3").size(), "10.1.2.3"},
        {"v1 TCP6", "PROXY TCP6 2001:db8::7 ::1 40000 8000\r\n", std::nullopt, 39, "2001:db8::7"},
        {"v1 TCP6, an IPv4 client", "PROXY TCP6 ::ffff:10.1.2.3 ::1 40000 8000\r\n", std::nullopt, 43, "10.1.2.3"},
        {"v1 UNKNOWN", "PROXY UNKNOWN whatever follows\r\n", std::nullopt, 32, std::nullopt},
        {"v2 TCP4 with the TLS hello after it", v2 + "\x16\x03\x01", std::nullopt, 28, "10.1.2.3"},
        {"v2 TCP4 with extensions", ProxyV2({10, 1, 2, 3}, false, 40), std::nullopt, 68, "10.1.2.3"},
        {"v2 TCP6", v6, std::nullopt, 52, "2001:db8::7"},
        {"v2 TCP6, an IPv4 client", ProxyV2Mapped({10, 1, 2, 3}), std::nullopt, 52, "10.1.2.3"},
        {"v2 LOCAL", ProxyV2({}, true), std::nullopt, 16, std::nullopt},
        {"nothing yet", "", ProxyHeaderFault::Incomplete, 0, std::nullopt},
        {"v1 cut short", "PROXY TCP4 10.1.", ProxyHeaderFault::Incomplete, 0, std::nullopt},
        {"v2 signature cut short", std::string("\r\n\r\n\0\r", 6), ProxyHeaderFault::Incomplete, 0, std::nullopt},
        {"v2 addresses cut short", v2.substr(0, 20), ProxyHeaderFault::Incomplete, 0, std::nullopt},
        {"a TLS ClientHello", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"an HTTP request", "GET / HTTP/1.1\r\n", ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v1 without its end", "PROXY TCP4 " + std::string(120, '1'), ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v1 bad address", "PROXY TCP4 999.1.2.3 127.0.0.1 1 2\r\n", ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v1 IPv6 under TCP4", "PROXY TCP4 ::1 ::1 1 2\r\n", ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v1 bad port", "PROXY TCP4 10.1.2.3 127.0.0.1 70000 2\r\n", ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v1 a word short", "PROXY TCP4 10.1.2.3 127.0.0.1 1\r\n", ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v1 two spaces", "PROXY TCP4  10.1.2.3 127.0.0.1 1 2\r\n", ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v1 other protocol", "PROXY UDP4 10.1.2.3 127.0.0.1 1 2\r\n", ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v2 version 3", std::string(v2).replace(12, 1, "\x31"), ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v2 UDP", std::string(v2).replace(13, 1, "\x12"), ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v2 too short for IPv4", std::string(v2).replace(15, 1, "\x04"), ProxyHeaderFault::Invalid, 0, std::nullopt},
        {"v2 longer than taken", ProxyV2({10, 1, 2, 3}, false, 600), ProxyHeaderFault::Invalid, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseProxyHeader(c.bytes);
        if (c.fault) {
            // std::get throws on the other alternative, so the kind of result is asserted first.
            ASSERT_TRUE(std::holds_alternative<ProxyHeaderFault>(parsed));
            EXPECT_EQ(std::get<ProxyHeaderFault>(parsed), *c.fault);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ProxyHeader>(parsed));
        EXPECT_EQ(std::get<ProxyHeader>(parsed).length, c.length);
        EXPECT_EQ(std::get<ProxyHeader>(parsed).client, c.client);
    }
}

}  // namespace
}  // namespace backend_test
