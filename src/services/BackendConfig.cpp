#include "BackendConfig.h"

#include "platform/engine/config/Config.h"

namespace tower {

void BackendConfig::AddDefaults(engine::Config& config) {
    config.SetDefault("backend", DefaultAddress);
    config.SetDefault("ca", "");
    config.SetDefault("pub-key", "");
}

BackendConfig BackendConfig::FromConfig(const engine::Config& config) {
    BackendConfig out;
    out.address = config.GetString("backend", DefaultAddress);
    out.caFile = config.GetString("ca");
    out.PUB_KEY = config.GetString("pub-key");
    return out;
}

}  // namespace tower
