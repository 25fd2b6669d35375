#pragma once
// Local tracker of this run's rounds and their grade; talks to no backend. One per world: a
// second instance removes its own object.

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"

namespace tower {

class Statistics final : public engine::Component {
public:
    struct Round {
        std::int64_t start_ts = 0;  ///< seconds since 1970-01-01 00:00 UTC
        std::int64_t end_ts = 0;
        int level = 0;
        bool isCorrect = false;
    };

    static Statistics* Instance(const engine::World& world);

    std::vector<Round> rounds;
    /// Index into rounds of the round last started; -1 for none.
    int currentRound = -1;

    void RoundStart(int level);
    void RoundEnd(bool isCorrect);
    /// 0 to 3: the highest stage whose correct rate exceeds 0.9, plus 1; 0 when none does.
    int GetGrade() const;
    static std::int64_t GetTimeStamp(bool useMilliSecond);

    void Awake() override;
};

}  // namespace tower
