/*
 * Runs a table of texts through the host and port parser, checking both parts on success and that
 * the message quotes the input on failure.
 */
#include <gtest/gtest.h>

#include "platform/engine/io/HostPort.h"

namespace {

// For rows with ok false, host and port are not compared.
struct Case {
    const char* text;
    bool ok;
    const char* host;
    std::uint16_t port;
};

TEST(HostPortTest, ParsesOrExplains) {
    const Case cases[] = {
        {"127.0.0.1:5055", true, "127.0.0.1", 5055},
        {"localhost:0", true, "localhost", 0},
        {"::1:65535", true, "::1", 65535},
        {"host:65536", false, "", 0},
        {"host:", false, "", 0},
        {":80", false, "", 0},
        {"host", false, "", 0},
        {"host:8o", false, "", 0},
        {"host:-1", false, "", 0},
        {"host:+1", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto parsed = engine::ParseHostPort(c.text);
        // Stops the test on a mismatch, because the branches below read the value or the error
        // according to c.ok.
        ASSERT_EQ(parsed.ok(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(parsed->host, c.host) << c.text;
            EXPECT_EQ(parsed->port, c.port) << c.text;
        } else {
            EXPECT_NE(parsed.error().find(c.text), std::string::npos) << parsed.error();
        }
    }
}

}  // namespace
