#pragma once
// A Redis server of a test's own: a child process in a temporary folder, reached by its socket.

#include <memory>
#include <string>

#include "ChildProcess.h"
#include "TestCertificates.h"

namespace rooms::test {

class RedisServer {
public:
    RedisServer();
    /// unix:///... for --registry and RoomRegistry::Connect; empty when it did not come up.
    const std::string& Url() const { return url; }
    std::string Log() const { return process ? process->Log() : std::string(); }

private:
    test_support::TempFolder folder;
    std::unique_ptr<test_support::ChildProcess> process;
    std::string url;
};

}  // namespace rooms::test
