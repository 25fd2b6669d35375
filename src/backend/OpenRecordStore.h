#pragma once
// Opens the store that the backend's database setting names.

#include <memory>
#include <string>

#include "RecordStore.h"

namespace backend {

/// True for a PostgreSQL connection URI ("postgresql://USER@HOST:PORT/DB" or "postgres://...").
bool IsPostgresUrl(const std::string& database);

/// A PostgreSQL store for a connection URI, else an SQLite store on that file (its folder is made
/// when missing).
engine::Result<std::unique_ptr<RecordStore>> OpenRecordStore(const std::string& database);

}  // namespace backend
