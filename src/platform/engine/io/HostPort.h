#pragma once
// "HOST:PORT" as given on a command line or in a config file, for every program that listens or connects.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/io/Result.h"

namespace engine {

struct HostPort {
    std::string host;
    std::uint16_t port = 0;
};

/// Splits at the last colon, so the host may itself hold colons; the port is a whole number up to
/// 65535 and may be 0 (any free port, when listening). An empty host or port is an error.
Result<HostPort> ParseHostPort(std::string_view text);

}  // namespace engine
