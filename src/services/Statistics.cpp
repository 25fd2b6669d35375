/*
 * Records the rounds played and turns them into a grade. RoundStart appends an entry and makes it
 * current, RoundEnd completes that entry, and GetGrade reads the whole list. Awake removes a
 * newcomer's object when another instance exists, so the rounds stay with the earlier one.
 */
#include "Statistics.h"

#include <array>
#include <chrono>
#include <cmath>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/Log.h"

namespace tower {

Statistics* Statistics::Instance(const engine::World& world) { return world.FindObjectOfType<Statistics>(); }

void Statistics::Awake() {
    engine::World& world = GetWorld();
    for (Statistics* other : world.FindObjectsOfType<Statistics>(true)) {
        // The search can return this component too, which must not count as a duplicate of itself.
        if (other != this) {
            world.Destroy(GetGameObject());
            return;
        }
    }
    world.DontDestroyOnLoad(GetGameObject());
}

void Statistics::RoundStart(int level) {
    // Starts as not correct, so a round that is never ended counts as wrong in GetGrade.
    rounds.push_back({GetTimeStamp(false), 0, level, false});
    currentRound = static_cast<int>(rounds.size()) - 1;
}

void Statistics::RoundEnd(bool isCorrect) {
    // Does nothing before the first round. The index is not cleared afterwards, so a second call
    // overwrites the same round.
    if (currentRound < 0 || currentRound >= static_cast<int>(rounds.size())) return;
    Round& round = rounds[static_cast<size_t>(currentRound)];
    round.end_ts = GetTimeStamp(false);
    round.isCorrect = isCorrect;
}

int Statistics::GetGrade() const {
    constexpr int Stages = 3;
    std::array<int, Stages> counted{};
    std::array<int, Stages> correct{};
    for (const Round& round : rounds) {
        if (round.level < 0) {
            engine::LogWarning("GetGrade(): round of level {0} ignored", round.level);
            continue;
        }
        // Levels 0 to 2 give stage 0, 3 to 5 stage 1, and 6 upwards stage 2; without the cap,
        // level 9 would index past the arrays.
        const int stage = round.level >= 9 ? 2 : round.level / 3;
        ++counted[static_cast<size_t>(stage)];
        if (round.isCorrect) ++correct[static_cast<size_t>(stage)];
    }
    int grade = 0;
    for (int stage = 0; stage < Stages; ++stage) {
        const auto i = static_cast<size_t>(stage);
        // A stage without rounds counts as 0.0, which avoids dividing by zero.
        const double rate = counted[i] == 0 ? 0.0 : static_cast<double>(correct[i]) / counted[i];
        engine::Log(">>> stage: {0}, correct rate: {1}", stage, rate);
        // Strictly greater: 9 of 10 is not enough, 10 of 11 is. Later stages overwrite earlier
        // ones, so passing stage 2 alone gives 3.
        if (rate > 0.9) grade = stage + 1;
    }
    engine::Log("score: {0}", grade);
    return grade;
}

std::int64_t Statistics::GetTimeStamp(bool useMilliSecond) {
    const std::chrono::duration<double> sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Rounds to the nearest unit: 1.6 seconds gives 2, or 1600 in milliseconds.
    return static_cast<std::int64_t>(std::llround(useMilliSecond ? sinceEpoch.count() * 1000.0 : sinceEpoch.count()));
}

}  // namespace tower
