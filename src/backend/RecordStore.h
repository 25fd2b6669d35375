#pragma once
// Where the backend keeps its records. Rows are JSON objects keyed by column name; every call
// is safe from any thread, and a write that returned has reached the disk.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RecordKind.h"
#include "platform/engine/io/Result.h"
#include "platform/engine/json/Json.h"

namespace backend {

struct ListQuery {
    std::vector<std::pair<std::string, engine::Json>> equals;  ///< column = value, all must hold
    int page = 1;                                              ///< from 1
    int pageSize = 20;
};

struct ListResult {
    int total = 0;  ///< rows matching, over all pages
    std::vector<engine::Json> rows;
};

class RecordStore {
public:
    virtual ~RecordStore() = default;

    /// Stores a full row (every column present) and returns it with its key; nullopt when the
    /// kind takes its key from the client and that key is taken.
    virtual engine::Result<std::optional<engine::Json>> Create(const RecordKind& kind, const engine::Json& row) = 0;
    virtual engine::Result<std::optional<engine::Json>> Find(const RecordKind& kind, long long key) = 0;
    /// Replaces the row with that key; nullopt when there is none.
    virtual engine::Result<std::optional<engine::Json>> Update(const RecordKind& kind, long long key,
                                                               const engine::Json& row) = 0;
    virtual engine::Result<ListResult> List(const RecordKind& kind, const ListQuery& query) = 0;
    /// True when this process is the only writer of the store, so that an answer it computed stays
    /// right until its own next write (and may be cached until then).
    virtual bool SoleWriter() const { return true; }
    /// True when Find and List never wait for long (on a writer's commit, the disk beyond a small
    /// read, or the network), so that they may run on a thread that carries connections.
    virtual bool QuickReads() const { return false; }
    /// Runs work while no other process that shares the store runs work of its own this way: for
    /// what must happen once however many processes start together, like seeding.
    virtual engine::Status Exclusively(const std::function<engine::Status()>& work) { return work(); }
};

}  // namespace backend
