#pragma once
// The backend's HTTP routes, exactly as the game calls them (a leading run of slashes is
// accepted, since the game joins a base URL ending in "/" with paths starting with "/").

#include <functional>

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

    void Register(http::RouteTable& server) const;

private:
    RecordStore& store;
    const MediaFolder& media;
    const BackendOptions& options;
    const std::function<engine::Json()> connections;
    mutable ListCache lists;
};

}  // namespace backend
