#pragma once
// Where the backend is and how its certificate is checked: config keys "backend" (base URL,
// ending with a slash), "ca" (PEM file of trusted CAs) and "pub-key" (pin of the server's public
// key, "sha256//<base64>"; empty: no pin). The backend is spoken to over HTTPS only, unless
// "allow-insecure-http" is set for local development.

#include <string>

#include "platform/engine/io/Result.h"

namespace engine {
class CommandLine;
class Config;
}  // namespace engine

namespace tower {

struct BackendConfig {
    static constexpr const char* DefaultAddress = "https://127.0.0.1:8000/";

    std::string address = DefaultAddress;
    std::string caFile;
    std::string PUB_KEY;
    bool allowInsecureHttp = false;

    /// Refuses a base URL that is not https:// (http:// only with allowInsecureHttp, logged
    /// loudly), with a message that says what to do.
    engine::Status CheckAddress() const;

    /// Registers the shipped defaults of the keys as the config's default layer.
    static void AddDefaults(engine::Config& config);
    /// Declares the flags --backend URL, --ca FILE, --pub-key PIN and --allow-insecure-http.
    static void AddOptions(engine::CommandLine& cli);
    static BackendConfig FromConfig(const engine::Config& config);
};

}  // namespace tower
