#pragma once
// A loopback HTTPS server that records every request it gets (method, raw target, body) and
// answers as the test says; for the exact shape of what the clients send.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestCertificates.h"

namespace httplib {
class SSLServer;
}

namespace services_test {

struct RecordedRequest {
    std::string method;
    std::string target;  ///< path and query exactly as sent
    std::string body;
    std::string contentType;
    std::chrono::steady_clock::time_point at;
};

struct CannedAnswer {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
};

class RecordingServer {
public:
    using Responder = std::function<CannedAnswer(const RecordedRequest&)>;

    explicit RecordingServer(const test_support::TestCertificates& certs);
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    /// "https://127.0.0.1:<port>/", ending with a slash as the game's base URL does.
    std::string BaseUrl() const;
    void Answer(Responder responder);
    std::vector<RecordedRequest> Requests() const;
    size_t Count() const;
    void Clear();

private:
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<RecordedRequest> requests;
    Responder responder;
};

}  // namespace services_test
