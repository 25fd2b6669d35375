#pragma once
// The game client's command line: every option it takes besides the engine's flags, declared in
// one place, and the main scene read from the resulting config.

#include <optional>

#include "MainScene.h"
#include "platform/engine/config/CommandLine.h"
#include "platform/engine/config/Config.h"

namespace tower {

/// The defaults of every client key that has one (scene settings, backend, pace).
void AddClientDefaults(engine::Config& config);
/// Declares the client's options: the backend's, the scene settings', the bots' and the client's own.
void DeclareClientOptions(engine::CommandLine& cli);
/// The main scene as the config asks for it; none (and a logged error) for a bad --rooms.
std::optional<MainSceneDef> MainSceneDefFromConfig(const engine::Config& config);

}  // namespace tower
