/*
 * Gives the backend's three config keys their defaults and command-line flags, then reads them
 * back into a BackendConfig.
 */
#include "BackendConfig.h"

#include "platform/engine/config/CommandLine.h"
#include "platform/engine/config/Config.h"

namespace tower {

void BackendConfig::AddDefaults(engine::Config& config) {
    config.SetDefault("backend", DefaultAddress);
    config.SetDefault("ca", "");
    config.SetDefault("pub-key", "");
}

void BackendConfig::AddOptions(engine::CommandLine& cli) {
    cli.Option("backend", "Base URL of the REST backend, ending with a slash");
    cli.Option("ca", "PEM file of the CAs that the backend's certificate must chain to");
    cli.Option("pub-key", "Pin of the backend's public key (sha256//<base64>)");
}

BackendConfig BackendConfig::FromConfig(const engine::Config& config) {
    BackendConfig out;
    // The fallback equals the default layer's value, so a config that never went through
    // AddDefaults still yields an address.
    out.address = config.GetString("backend", DefaultAddress);
    out.caFile = config.GetString("ca");
    out.PUB_KEY = config.GetString("pub-key");
    return out;
}

}  // namespace tower
