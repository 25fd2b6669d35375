#pragma once
// The backend's HTTP routes, exactly as the game calls them (a leading run of slashes is
// accepted, since the game joins a base URL ending in "/" with paths starting with "/").

#include "BackendOptions.h"
#include "ListCache.h"
#include "MediaFolder.h"
#include "RecordStore.h"

namespace httplib {
class Server;
}

namespace backend {

class BackendRoutes {
public:
    BackendRoutes(RecordStore& store, const MediaFolder& media, const BackendOptions& options)
        : store(store), media(media), options(options), lists(store.SoleWriter()) {}

    void Register(httplib::Server& server) const;

private:
    RecordStore& store;
    const MediaFolder& media;
    const BackendOptions& options;
    mutable ListCache lists;
};

}  // namespace backend
