/*
 * Covers the client's options from defaults through declaration to the finished MainSceneDef. The
 * steps are tied together only by the key strings, so renaming an option here means renaming it
 * wherever it is read, such as in BotsDef::FromConfig. The backend and the scene settings add,
 * declare and read their own keys, and are merely called from here.
 */
#include "ClientOptions.h"

#include <memory>
#include <string>

#include "SceneSettings.h"
#include "platform/engine/config/CommandLine.h"
#include "platform/engine/config/Config.h"
#include "platform/engine/device/DataFolder.h"
#include "platform/engine/device/DeviceInfo.h"
#include "platform/engine/io/HostPort.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/settings/Settings.h"
#include "services/BackendConfig.h"

namespace tower {

// Pace is the only default set here directly; the fallbacks for rooms and name are worked out in
// MainSceneDefFromConfig.
void AddClientDefaults(engine::Config& config) {
    BackendConfig::AddDefaults(config);
    SceneSettings::AddDefaults(config);
    config.SetDefault("pace", "realtime");
}

void DeclareClientOptions(engine::CommandLine& cli) {
    BackendConfig::AddOptions(cli);
    SceneSettings::AddOptions(cli);
    // Read by BotsDef::FromConfig.
    cli.Option("trace", "Write what happens, one JSON object a line, to this file");
    cli.Switch("autoplay", "A bot plays: selects levels, starts a game and removes blocks with the mouse");
    cli.Option("autoplay-patience", "Seconds the bot waits for levels or a room before it gives up");
    cli.Option("autoplay-seed", "Seed of the bot's choices of levels and blocks, to repeat a run");
    // The 0.6 in this text repeats the initial value of AutoPlayer::thinkTime, so the two have to
    // change together.
    cli.Option("autoplay-think", "Seconds the bot waits on its turn before it takes a block (default 0.6)");
    cli.Switch("autoplay-record", "A bot builds a tower on the edit page, records it as a level and quits");
    cli.Switch("join", "Join a random room instead of creating one");
    cli.Switch("quit-after-match", "Quit when the match is over");
    // Read by MainSceneDefFromConfig, but for pace, log-file and test-scene, which main() reads.
    cli.Option("rooms", "Room service HOST:PORT (default: a room service inside the game)");
    cli.Option("serial", "Device serial (default: one made for this installation)");
    cli.Option("model", "Device model; picks the headset rig");
    cli.Option("language", "Display language (English, Chinese, or a locale such as zh_CN)");
    cli.Option("data-dir", "Folder for settings and the picture cache");
    cli.Option("name", "Player name in rooms");
    cli.Option("pace", "realtime, or fast: fixed frame time without waiting (headless)");
    cli.Option("log-file", "Also write the log to this file");
    cli.Switch("log-debug", "Also log what happens every few frames (a hand's touches and grabs)");
    cli.Switch("vr-sim", "Simulated headset: the mouse turns the head, keys move and close the hands");
    cli.Switch("test-scene", "Show the engine's test scene (a lit box and two lines of text) instead of the game");
}

std::optional<MainSceneDef> MainSceneDefFromConfig(const engine::Config& config) {
    MainSceneDef def;
    def.settings = SceneSettings::FromConfig(config);
    def.backend = BackendConfig::FromConfig(config);
    if (const std::string rooms = config.GetString("rooms"); !rooms.empty()) {
        // Port 0 names no service one can connect to, so "localhost:0" is refused just like text
        // that does not parse. When the option is empty this block is skipped and def.rooms keeps
        // its own server values.
        const auto endpoint = engine::ParseHostPort(rooms);
        if (!endpoint || endpoint->port == 0) {
            engine::LogError("blocktower: --rooms must be HOST:PORT, not \"{0}\"", rooms);
            return std::nullopt;
        }
        def.rooms.serverHost = endpoint->host;
        def.rooms.serverPort = endpoint->port;
    }
    // The order from here on matters: the folder locates settings.json, the device is resolved
    // with those settings, and the device's serial then stands in as the player name when none is
    // given.
    def.dataFolder = engine::ResolveDataFolder(config.GetString("data-dir"));
    // Shared ownership, so the settings live on in the returned definition and its copies.
    def.localSettings = std::make_shared<engine::Settings>(def.dataFolder / "settings.json");
    def.device = engine::ResolveDeviceInfo(config, *def.localSettings);
    def.rooms.nickName = config.GetString("name", def.device.serial);
    def.vrSim = config.GetBool("vr-sim");
    return def;
}

}  // namespace tower
