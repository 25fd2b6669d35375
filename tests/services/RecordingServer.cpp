/*
 * Runs an HTTPS server in a background thread, stores a timestamped copy of each GET, POST and PUT
 * it handles, and answers through a callback the test can swap. One mutex guards both the request
 * list and the callback, because handlers run on the server's threads while the test reads or
 * changes them.
 */
#include "RecordingServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>

namespace services_test {

RecordingServer::RecordingServer(const test_support::TestCertificates& certs)
    : server(std::make_unique<httplib::SSLServer>(certs.certFile.c_str(), certs.keyFile.c_str())),
      responder([](const RecordedRequest&) { return CannedAnswer{}; }) {
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest recorded{req.method, req.target, req.body, req.get_header_value("Content-Type"),
                                 std::chrono::steady_clock::now()};
        Responder answer;
        {
            std::lock_guard lock(mutex);
            requests.push_back(recorded);
            answer = responder;
        }
        // Called on a copy, after the lock is released, so a callback may itself use Count() or
        // Answer() without deadlock.
        const CannedAnswer canned = answer(recorded);
        res.status = canned.status;
        res.set_content(canned.body, canned.contentType.c_str());
    };
    server->Get(".*", handle);
    server->Post(".*", handle);
    server->Put(".*", handle);
    // Binding before the thread starts fixes the port, so BaseUrl() is right once the constructor
    // returns.
    port = server->bind_to_any_port("127.0.0.1");
    EXPECT_GT(port, 0);
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingServer::~RecordingServer() {
    // Makes listen_after_bind() return; without it the join would never end.
    server->stop();
    if (thread.joinable()) thread.join();
}

std::string RecordingServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

void RecordingServer::Answer(Responder next) {
    std::lock_guard lock(mutex);
    responder = std::move(next);
}

std::vector<RecordedRequest> RecordingServer::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

size_t RecordingServer::Count() const {
    std::lock_guard lock(mutex);
    return requests.size();
}

void RecordingServer::Clear() {
    std::lock_guard lock(mutex);
    requests.clear();
}

}  // namespace services_test
