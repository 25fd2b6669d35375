#pragma once
// Server-certificate checks of every request. Verification of chain and host name is always on.

#include <string>

namespace rest {

struct TlsOptions {
    std::string caFile;        ///< PEM bundle of trusted CAs; empty: the system's store
    std::string publicKeyPin;  ///< "sha256//<base64>" of the server's public key; empty: no pin
};

}  // namespace rest
