#pragma once
// The server-certificate check of a client's requests: the transport's standard verification
// (trusted chain, host name) always, and the public-key pin when PUB_KEY is set.

#include <string>

#include "platform/rest/TlsOptions.h"

namespace tower {

class CustomCertificateHandler {
public:
    CustomCertificateHandler(std::string caFile, std::string pubKey)
        : caFile(std::move(caFile)), PUB_KEY(std::move(pubKey)) {}

    const std::string& PubKey() const { return PUB_KEY; }
    /// What the transport enforces for every request made with this handler.
    rest::TlsOptions ToTlsOptions() const { return {caFile, PUB_KEY}; }
    bool operator==(const CustomCertificateHandler&) const = default;

private:
    std::string caFile;
    std::string PUB_KEY;
};

}  // namespace tower
