#include "TestDatabase.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "PostgresServer.h"

namespace backend_test {

bool OnPostgres() {
    const char* store = std::getenv("BLOCKTOWER_TEST_STORE");
    return store && std::string_view(store) == "postgresql";
}

std::string FreshDatabase(const std::filesystem::path& folder) {
    if (!OnPostgres()) return (folder / "backend.db").string();
    // One server for the whole run; each test gets a database of its own on it.
    static const std::unique_ptr<test_support::PostgresServer> server = test_support::PostgresServer::Start();
    if (!server) return "postgresql://no-server.invalid/none";
    return server->CreateDatabase();
}

}  // namespace backend_test
