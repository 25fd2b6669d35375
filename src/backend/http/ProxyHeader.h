#pragma once
// The PROXY protocol header (version 1, text, or version 2, binary) that a proxy passing TCP
// through, such as HAProxy with send-proxy, puts before a connection's first byte to name the
// client it carries. Only a header from a proxy the operator named may be believed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace backend::http {

struct ProxyHeader {
    std::size_t length = 0;              ///< bytes of the header; the client's own bytes follow
    std::optional<std::string> client;   ///< empty: a proxy's own connection (LOCAL, UNKNOWN)
};

enum class ProxyHeaderFault {
    Incomplete,  ///< every byte so far is a header's, but the header goes on
    Invalid,     ///< not a header, or a malformed one
};

/// The longest header taken (a version 2 header may carry extensions up to this size in all).
inline constexpr std::size_t MaxProxyHeaderBytes = 16 + 512;

/// Parses the header at the start of `bytes`.
std::variant<ProxyHeader, ProxyHeaderFault> ParseProxyHeader(std::string_view bytes);

}  // namespace backend::http
