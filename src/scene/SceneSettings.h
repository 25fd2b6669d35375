#pragma once
// What a player or an operator may change about a match without rebuilding: the turn's countdown,
// the win screen's time-out, rounds per match and the match winner's bonus. Read from the config
// (keys "countdown", "win-screen-timeout", "rounds", "winner-bonus").

namespace engine {
class CommandLine;
class Config;
}  // namespace engine

namespace tower {

struct SceneSettings {
    float countDownTime = 10.0f;     ///< seconds of a turn
    float winScreenTimeout = 5.0f;   ///< seconds the round's result stays up
    int roundCount = 5;              ///< rounds of a match
    int winnerBonus = 300;           ///< points added to the match winner

    static void AddDefaults(engine::Config& config);
    /// Declares --countdown, --win-screen-timeout, --rounds and --winner-bonus.
    static void AddOptions(engine::CommandLine& cli);
    /// Values out of range are logged and replaced by the default.
    static SceneSettings FromConfig(const engine::Config& config);
};

}  // namespace tower
