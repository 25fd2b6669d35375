#pragma once
// A PostgreSQL server of a test's own: a new cluster in a temporary folder, on a free loopback
// port, run by an unprivileged user (the server refuses to run as root); stopped and removed when
// dropped. The server's programs come from Debian's postgresql package.

#include <filesystem>
#include <memory>
#include <string>

#include "ChildProcess.h"
#include "TestCertificates.h"

namespace test_support {

class PostgresServer {
public:
    /// Starts a server; nullptr (with a test failure saying why) when it cannot.
    static std::unique_ptr<PostgresServer> Start();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    /// Makes a new, empty database and returns its connection URI.
    std::string CreateDatabase();
    /// Connection URI of a database of this server.
    std::string Url(const std::string& database) const;
    int Port() const { return port; }

private:
    PostgresServer() = default;

    TempFolder folder;
    std::unique_ptr<ChildProcess> server;
    int port = 0;
    int databases = 0;
};

}  // namespace test_support
