#pragma once
// The helpers a run of the game may carry besides the players: the trace recorder, the bot that
// plays matches, the bot that records a level, and the relay that turns a quit or an interruption
// into the program's end. Read from the config (keys "trace", "autoplay", "autoplay-patience",
// "autoplay-seed", "autoplay-think", "autoplay-record", "join", "quit-after-match", declared with the client's
// other options in ClientOptions).

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Config;
class Input;
class World;
}  // namespace engine

namespace tower {

class AutoPlayer;
class LevelBuilderBot;
class TraceRecorder;
struct MainScene;

struct BotsDef {
    std::string traceFile;   ///< empty: no trace file
    bool autoplay = false;   ///< a bot plays and the trace's summary goes to standard output
    float patience = 60.0f;  ///< seconds the playing bot waits for levels or a room
    std::optional<unsigned> seed;  ///< of the playing bot's choices (levels, blocks); none: new each run
    std::optional<float> thinkTime;  ///< seconds the playing bot waits on its turn before it moves
    bool join = false;       ///< the playing bot joins a room instead of creating one
    bool quitAfterMatch = false;
    bool record = false;                ///< a bot builds a tower on the edit page and records it
    int roundCount = 5;                 ///< rounds the playing bot expects of a match
    std::function<void()> quit;         ///< ends the program (the menu's quit, a bot's end)
    std::function<bool()> interrupted;  ///< true once the program was asked to stop from outside

    static BotsDef FromConfig(const engine::Config& config, int roundCount);
};

struct Bots {
    TraceRecorder* trace = nullptr;
    AutoPlayer* player = nullptr;        ///< null unless autoplay
    LevelBuilderBot* builder = nullptr;  ///< null unless record

    /// False (and a logged error) when the trace file cannot be written.
    static bool Build(engine::World& world, engine::Input& input, const MainScene& scene, const BotsDef& def,
                      Bots& out);
    /// What the program exits with once the frames stop: the bot's verdict, 0 without a bot.
    int ExitCode() const;
};

}  // namespace tower
