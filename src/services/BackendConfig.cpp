/*
 * Turns the engine's config into a BackendConfig and judges whether its base URL may be used.
 * AddDefaults, AddOptions and FromConfig share the same key names, so a renamed key must change in
 * all three. FromConfig does not validate what it reads; CheckAddress is a separate call for that.
 */
#include "BackendConfig.h"

#include "platform/engine/config/CommandLine.h"
#include "platform/engine/config/Config.h"
#include "platform/engine/log/Log.h"

#include <cctype>

namespace tower {

void BackendConfig::AddDefaults(engine::Config& config) {
    config.SetDefault("backend", DefaultAddress);
    config.SetDefault("ca", "");
    config.SetDefault("pub-key", "");
    config.SetDefault("allow-insecure-http", "false");
}

void BackendConfig::AddOptions(engine::CommandLine& cli) {
    cli.Option("backend", "Base URL of the REST backend, ending with a slash");
    cli.Option("ca", "PEM file of the CAs that the backend's certificate must chain to");
    cli.Option("pub-key", "Pin of the backend's public key (sha256//<base64>)");
    cli.Switch("allow-insecure-http",
               "Local development only: allow an http:// backend URL, sending every request in the clear");
}

BackendConfig BackendConfig::FromConfig(const engine::Config& config) {
    BackendConfig out;
    out.address = config.GetString("backend", DefaultAddress);
    out.caFile = config.GetString("ca");
    out.PUB_KEY = config.GetString("pub-key");
    out.allowInsecureHttp = config.GetBool("allow-insecure-http");
    return out;
}

engine::Status BackendConfig::CheckAddress() const {
    const auto scheme = address.find("://");
    std::string lowered = address.substr(0, scheme == std::string::npos ? 0 : scheme);
    // std::tolower is undefined for negative values other than EOF, so each char goes through
    // unsigned char first.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered == "https") return {};
    // The flag widens the check to http alone; a scheme such as ftp is still refused with it set.
    if (lowered == "http" && allowInsecureHttp) {
        engine::LogWarning(
            "BackendConfig: INSECURE: the backend {0} is plain http; every request, with its records, goes in the "
            "clear and the server is not authenticated. For local development only (--allow-insecure-http).",
            address);
        return {};
    }
    if (lowered == "http") {
        return engine::Status::Failure("the backend URL " + address +
                                       " is plain http, which sends every request in the clear; use https:// "
                                       "(--allow-insecure-http allows http:// for local development only)");
    }
    return engine::Status::Failure("the backend URL " + address + " must start with https://");
}

}  // namespace tower
