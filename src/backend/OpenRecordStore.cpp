/*
 * Picks the database engine from the setting's prefix alone: a PostgreSQL URI goes to that store,
 * and any other text is taken as an SQLite file path. Either store's open error is passed on
 * unchanged.
 */
#include "OpenRecordStore.h"

#include <filesystem>

#include "PostgresRecordStore.h"
#include "SqliteRecordStore.h"
#include "platform/engine/io/Files.h"

namespace backend {

bool IsPostgresUrl(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

engine::Result<std::unique_ptr<RecordStore>> OpenRecordStore(const std::string& database) {
    using R = engine::Result<std::unique_ptr<RecordStore>>;
    if (IsPostgresUrl(database)) {
        auto opened = PostgresRecordStore::Open(database);
        if (!opened) return R::Failure(opened.error());
        return R(std::move(*opened));
    }
    const std::filesystem::path folder = std::filesystem::path(database).parent_path();
    // A bare file name has no parent path, so there is no folder to make.
    if (!folder.empty()) {
        if (auto s = engine::EnsureDirectory(folder); !s) return R::Failure(s.error());
    }
    auto opened = SqliteRecordStore::Open(database);
    if (!opened) return R::Failure(opened.error());
    return R(std::move(*opened));
}

}  // namespace backend
