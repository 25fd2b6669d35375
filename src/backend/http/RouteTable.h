#pragma once
// Routes by method and a regular expression over the whole decoded path, each with its own
// limit on the body it accepts.

#include <cstddef>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "HttpMessage.h"

namespace backend::http {

using Handler = std::function<void(const Request&, Response&)>;

/// Where a route's handler runs: on the server's handler threads behind their bounded queue, or
/// at once on the I/O thread that read the request (no hand-off to another thread and back), which
/// suits only a handler that never waits for long, since that thread carries other connections.
enum class Runs { OnHandlerThreads, OnIoThread };

struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
    std::optional<std::size_t> bodyLimit;  ///< bytes; the server's default when empty
    Runs runs = Runs::OnHandlerThreads;
};

class RouteTable {
public:
    void Get(const std::string& pattern, Handler handler, Runs runs = Runs::OnHandlerThreads);
    void Post(const std::string& pattern, Handler handler, std::optional<std::size_t> bodyLimit = std::nullopt);
    void Put(const std::string& pattern, Handler handler, std::optional<std::size_t> bodyLimit = std::nullopt);

    /// The first route for the request's method whose pattern matches its whole path, with the
    /// captures left in `request.matches`; nullptr when none does.
    const Route* Find(Request& request) const;

private:
    void Add(std::string method, const std::string& pattern, Handler handler, std::optional<std::size_t> bodyLimit,
             Runs runs);

    std::vector<Route> routes;
};

}  // namespace backend::http
