/*
 * Keeps routes in the order they were added and looks them up by trying each in turn, so where two
 * patterns match the same path the one added first wins.
 */
#include "RouteTable.h"

namespace backend::http {

void RouteTable::Get(const std::string& pattern, Handler handler, Runs runs) {
    Add("GET", pattern, std::move(handler), std::nullopt, runs);
}

void RouteTable::Post(const std::string& pattern, Handler handler, std::optional<std::size_t> bodyLimit) {
    Add("POST", pattern, std::move(handler), bodyLimit, Runs::OnHandlerThreads);
}

void RouteTable::Put(const std::string& pattern, Handler handler, std::optional<std::size_t> bodyLimit) {
    Add("PUT", pattern, std::move(handler), bodyLimit, Runs::OnHandlerThreads);
}

const Route* RouteTable::Find(Request& request) const {
    for (const Route& route : routes) {
        // The captures point into `request.path`, which must stay unchanged while they are used.
        if (route.method == request.method && std::regex_match(request.path, request.matches, route.pattern)) {
            return &route;
        }
    }
    request.matches = std::smatch();
    return nullptr;
}

void RouteTable::Add(std::string method, const std::string& pattern, Handler handler,
                     std::optional<std::size_t> bodyLimit, Runs runs) {
    // May move the routes already held, so pointers from an earlier Find can dangle.
    routes.push_back(Route{std::move(method), std::regex(pattern), std::move(handler), bodyLimit, runs});
}

}  // namespace backend::http
