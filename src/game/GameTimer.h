#pragma once
// The turn's countdown on the time panel: minutes:seconds once a second; when it runs out, a
// random block is removed for the local player.

#include <string>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace engine {
class UIText;
class AudioSource;
}  // namespace engine

namespace tower {

class GameTimer final : public engine::Component {
public:
    float countDownTime = 10.0f;  ///< seconds, template setting

    /// "m:ss" of a number of seconds, as the countdown shows it.
    static std::string ClockText(float seconds);
    float timeLeft = 0.0f;        ///< seconds
    float interval = 0.0f;        ///< seconds since the last tick
    engine::Ref<engine::UIText> leftTime;
    /// Raised when the countdown runs out; nothing in the game listens.
    engine::Event<> onTimeUp;
    engine::Ref<engine::AudioSource> timeover;
    bool stopped = false;

    void Start() override;
    void Update() override;
};

}  // namespace tower
