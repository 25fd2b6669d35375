#pragma once
// The backend's HTTP routes, exactly as the game calls them (a leading run of slashes is
// accepted, since the game joins a base URL ending in "/" with paths starting with "/").

#include <functional>
#include <vector>

#include "BackendOptions.h"
#include "ListCache.h"
#include "MediaFolder.h"
#include "RecordStore.h"
#include "http/RouteTable.h"
#include "platform/engine/json/Json.h"

namespace backend {

class BackendRoutes {
public:
    /// `connections` describes the server's open connections for the health answer.
    BackendRoutes(RecordStore& store, const MediaFolder& media, const BackendOptions& options,
                  std::function<engine::Json()> connections = {})
        : store(store),
          media(media),
          options(options),
          connections(std::move(connections)),
          lists(store.SoleWriter()) {}

    /// The route table: every path and method the game calls, each to one step below.
    void Register(http::RouteTable& server) const;

private:
    /// A query parameter that filters a list by one column.
    struct Filter {
        const char* param;
        ColumnType type;
    };

    void Create(const RecordKind& kind, const http::Request& req, http::Response& res) const;
    void Find(const RecordKind& kind, const http::Request& req, http::Response& res) const;
    void Update(const RecordKind& kind, const http::Request& req, http::Response& res) const;
    void List(const RecordKind& kind, const std::vector<Filter>& filters, const http::Request& req,
              http::Response& res) const;
    void Upload(const http::Request& req, http::Response& res) const;
    void Download(const http::Request& req, http::Response& res) const;
    void Health(const http::Request& req, http::Response& res) const;

    RecordStore& store;
    const MediaFolder& media;
    const BackendOptions& options;
    const std::function<engine::Json()> connections;
    mutable ListCache lists;
};

}  // namespace backend
