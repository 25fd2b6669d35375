#pragma once
// Settings of one backend server run.

#include <cstddef>
#include <string>

#include "http/ServerLimits.h"

namespace backend {

struct BackendOptions {
    std::string host = "127.0.0.1";
    int port = 8000;             ///< 0: any free port
    std::string dbFile = "blocktower.db";  ///< SQLite file, or a postgresql:// URI of a shared database
    std::string mediaDir = "media";  ///< shared by every process of one database
    std::string certFile;        ///< PEM server certificate (chain)
    std::string keyFile;         ///< PEM private key
    std::string seedDir;         ///< levels loaded into an empty database; empty: none
    int pageSize = 100;          ///< records per list page; the game reads only page 1 of every list
    std::size_t maxJsonBytes = 1 << 20;
    std::size_t maxUploadBytes = 16 << 20;
    bool logRequests = true;     ///< one log line per request
    http::ServerLimits limits;
};

}  // namespace backend
