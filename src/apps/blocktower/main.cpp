// blocktower: the game client.

#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "platform/engine/config/CommandLine.h"
#include "platform/engine/config/Config.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/shell/Application.h"
#include "platform/engine/shell/TestScene.h"
#include "platform/rooms/Client.h"
#include "framework/ApplicationEvents.h"
#include "scene/Bots.h"
#include "scene/ClientOptions.h"
#include "scene/CollapseGallery.h"
#include "scene/GameIcon.h"
#include "scene/LevelGenerator.h"
#include "scene/MainScene.h"
#include "services/BackendConfig.h"

namespace {

constexpr float FastFrame = 1.0f / 60.0f;
/// How long quitting waits for the room server to take this player's leave (and what was sent
/// before it), so the other player is told at once rather than after the seat's rejoin wait.
constexpr std::chrono::milliseconds LeaveOnQuitGrace{1500};

// Set by SIGINT or SIGTERM; the frame loop leaves the match and quits.
volatile std::sig_atomic_t stopSignal = 0;

// Only sets a flag, because little else is allowed inside a signal handler; the relay's
// interrupted callback reads it later from ordinary code.
void OnStopSignal(int) { stopSignal = 1; }

// Builds the main scene without its backend and lets the level generator work in that world. The
// result is the program's exit code: 0 after the count is printed, 1 when writing fails.
int GenerateLevels(engine::Application& application, const std::string& folder) {
    tower::MainSceneDef def;
    def.withBackend = false;
    tower::MainScene::Build(application.GetWorld(), def);
    const auto written = tower::LevelGenerator::WriteAll(application.GetWorld(), folder);
    if (!written) {
        engine::LogError("GenerateLevels(): {0}", written.error());
        return 1;
    }
    std::cout << "wrote " << *written << " levels to " << folder << std::endl;
    return 0;
}

int WriteCollapse(engine::Application& application, const std::string& folder) {
    tower::MainSceneDef def;
    def.withBackend = false;
    tower::MainScene::Build(application.GetWorld(), def);
    const auto written = tower::WriteCollapseGallery(application.GetWorld(), folder);
    if (!written) {
        engine::LogError("WriteCollapse(): {0}", written.error());
        return 1;
    }
    std::cout << "wrote " << *written << " pictures of a collapse to " << folder << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv, char** envp) {
    engine::Config config;
    tower::AddClientDefaults(config);

    engine::CommandLine cli("blocktower", "Block Tower: take blocks from the tower, leave the bear standing");
    engine::ApplicationOptions options;
    engine::ApplicationOptions::AddFlags(cli.App(), options);
    tower::DeclareClientOptions(cli);
    std::string generateFolder;
    cli.App().add_option("--generate-levels", generateFolder, "Write the shipped levels into this folder and exit");
    std::string collapseFolder;
    cli.App().add_option("--collapse-gallery", collapseFolder,
                         "Photograph a tower collapsing (a middle and a side block out) into this folder and exit");
    if (auto exit = cli.Parse(argc, argv, envp, config)) return *exit;

    const std::string pace = config.GetString("pace");
    if (pace != "realtime" && pace != "fast") {
        engine::LogError("blocktower: --pace must be realtime or fast, not \"{0}\"", pace);
        return 1;
    }
    if (const std::string logFile = config.GetString("log-file"); !logFile.empty()) engine::SetLogFile(logFile);
    engine::SetDebugLogEnabled(config.GetBool("log-debug"));
    // Before any window: a backend the game would talk to in the clear is refused outright.
    if (auto checked = tower::BackendConfig::FromConfig(config).CheckAddress(); !checked) {
        engine::LogError("blocktower: --backend: {0}", checked.error());
        return 1;
    }

    if (!generateFolder.empty() || !collapseFolder.empty()) options.headless = true;
    // Fast pace: fixed frames without waiting, for bots and tests; a window keeps the clock.
    const bool fastPace = pace == "fast";
    options.title = "Block Tower";
    options.icon = tower::GameIcon();
    engine::Application application(options);
    if (auto opened = application.Open(); !opened) {
        engine::LogError(opened.error());
        return 1;
    }
    if (fastPace && application.IsHeadless()) application.SetFixedFrameTime(FastFrame);
    if (!generateFolder.empty()) return GenerateLevels(application, generateFolder);
    if (!collapseFolder.empty()) return WriteCollapse(application, collapseFolder);
    if (config.GetBool("test-scene")) {
        engine::TestScene::Build(application.GetWorld());
        return application.Run();
    }

    const std::optional<tower::MainSceneDef> def = tower::MainSceneDefFromConfig(config);
    if (!def) return 1;
    engine::World& world = application.GetWorld();
    const tower::MainScene scene = tower::MainScene::Build(world, *def);

    tower::BotsDef botsDef = tower::BotsDef::FromConfig(config, def->settings.roundCount);
    botsDef.quit = [&] { application.Quit(); };
    botsDef.interrupted = [] { return stopSignal != 0; };
    tower::Bots bots;
    if (!tower::Bots::Build(world, application.GetInput(), scene, botsDef, bots)) return 1;
    // The framework's quit (the back button pressed twice) ends the program like closing the window.
    TelvarEngine::ApplicationEvents::Of(world).SetQuitHandler(botsDef.quit);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    const int code = application.Run();
    TelvarEngine::ApplicationEvents::Of(world).NotifyQuitting();
    if (rooms::Client* client = rooms::Client::Of(world)) client->Close(LeaveOnQuitGrace);
    if (code != 0) return code;
    return bots.ExitCode();
}
