#pragma once
// A Redis server of a test's own: a child process in a temporary folder, reached by its socket.

#include <memory>
#include <string>

#include "ChildProcess.h"
#include "TestCertificates.h"

namespace test_support {

class RedisServer {
public:
    RedisServer();
    /// unix:///... for a room server's --registry; empty when it did not come up within 10 s.
    const std::string& Url() const { return url; }
    std::string Log() const { return process ? process->Log() : std::string(); }

private:
    TempFolder folder;
    std::unique_ptr<ChildProcess> process;
    std::string url;
};

}  // namespace test_support
