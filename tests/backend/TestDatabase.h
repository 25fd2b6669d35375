#pragma once
// The database a backend test runs on. The suite runs once on SQLite (a new file in the test's
// folder) and once, with BLOCKTOWER_TEST_STORE=postgresql, on PostgreSQL (a new database on a
// server started for the run), so every conformance test holds for both stores.

#include <filesystem>
#include <string>

namespace backend_test {

bool OnPostgres();
/// A new, empty database: an SQLite file in `folder`, or a postgresql:// URI.
std::string FreshDatabase(const std::filesystem::path& folder);

}  // namespace backend_test
