/*
 * Parses HOST:PORT text, with failures that quote the input.
 */
#include "HostPort.h"

#include <charconv>

namespace engine {

Result<HostPort> ParseHostPort(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        return Result<HostPort>::Failure("expected HOST:PORT, got \"" + std::string(text) + "\"");
    }
    unsigned port = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, port);
    // from_chars stops at the first non-digit, so "80x" fails on end != last. Reading into
    // unsigned lets 70000 be refused instead of wrapping to 4464.
    if (first == last || error != std::errc{} || end != last || port > 65535) {
        return Result<HostPort>::Failure("bad port in \"" + std::string(text) + "\"");
    }
    return HostPort{std::string(text.substr(0, colon)), static_cast<std::uint16_t>(port)};
}

}  // namespace engine
