/*
 * Carries four match settings from built-in defaults through command line and config to a checked
 * SceneSettings. The key strings tie the three methods together: a key has to be spelled alike in
 * AddDefaults, AddOptions and FromConfig for one setting to flow through. The numbers come from
 * the member initialisers of a default-built SceneSettings, so a default is changed there and not
 * here.
 */
#include "SceneSettings.h"

#include <string>

#include "platform/engine/config/CommandLine.h"
#include "platform/engine/config/Config.h"
#include "platform/engine/log/Log.h"

namespace tower {

namespace {

template <class T>
T InRange(const char* key, T value, T low, T high, T fallback) {
    // Both bounds are inclusive. A NaN fails both comparisons, so it ends at the fallback too.
    if (value >= low && value <= high) return value;
    engine::LogWarning("SceneSettings::FromConfig(): {0} = {1} is outside {2}..{3}; using {4}", key, value, low, high,
                       fallback);
    return fallback;
}

}  // namespace

void SceneSettings::AddDefaults(engine::Config& config) {
    const SceneSettings d;
    config.SetDefault("countdown", std::to_string(d.countDownTime));
    config.SetDefault("win-screen-timeout", std::to_string(d.winScreenTimeout));
    config.SetDefault("rounds", std::to_string(d.roundCount));
    config.SetDefault("winner-bonus", std::to_string(d.winnerBonus));
}

void SceneSettings::AddOptions(engine::CommandLine& cli) {
    cli.Option("countdown", "Seconds of a turn");
    cli.Option("win-screen-timeout", "Seconds a round's result stays on screen");
    cli.Option("rounds", "Rounds of a match");
    cli.Option("winner-bonus", "Points the match winner gets on top");
}

SceneSettings SceneSettings::FromConfig(const engine::Config& config) {
    const SceneSettings d;
    SceneSettings s;
    // A countdown of 0 lies below 1, so it is logged and becomes 10; it is not clamped to 1.
    s.countDownTime = InRange("countdown", config.GetFloat("countdown", d.countDownTime), 1.0f, 600.0f, d.countDownTime);
    s.winScreenTimeout = InRange("win-screen-timeout", config.GetFloat("win-screen-timeout", d.winScreenTimeout), 0.1f,
                                 120.0f, d.winScreenTimeout);
    s.roundCount = InRange("rounds", config.GetInt("rounds", d.roundCount), 1, 50, d.roundCount);
    s.winnerBonus = InRange("winner-bonus", config.GetInt("winner-bonus", d.winnerBonus), 0, 100000, d.winnerBonus);
    return s;
}

}  // namespace tower
