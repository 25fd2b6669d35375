/*
 * Counts a turn down in whole seconds and shows the rest as a clock, 90 seconds as "1:30". When
 * time runs out it stops itself, raises onTimeUp, plays the sound and has GameController remove a
 * random block.
 */
#include "GameTimer.h"

#include <cmath>

#include "GameController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/World.h"
#include "platform/engine/text/Formatter.h"
#include "platform/engine/ui/UIText.h"

namespace tower {

std::string GameTimer::ClockText(float seconds) {
    const int minutes = static_cast<int>(seconds / 60.0f);
    return std::to_string(minutes) + ":" + engine::Format("{0:00}", std::round(std::fmod(seconds, 60.0f)));
}

void GameTimer::Start() {
    timeLeft = countDownTime;
    leftTime = GetComponent<engine::UIText>();
    timeover = GetComponent<engine::AudioSource>();
    // The whole countdown shows from the turn's first frame, then each second what is left.
    if (leftTime) leftTime->text = ClockText(timeLeft);
}

void GameTimer::Update() {
    if (stopped) return;
    const int minutes = static_cast<int>(timeLeft / 60.0f);
    const float seconds = std::fmod(timeLeft, 60.0f);
    // Zero is not yet the end: "0:00" stays for one more second, until timeLeft is -1, which gives
    // minutes 0 and seconds -1.
    if (seconds < 0.0f && minutes == 0) {
        interval = 0.0f;
        stopped = true;
        onTimeUp.Invoke();
        if (timeover) timeover->Play();
        if (GameController* controller = GameController::Instance(GetWorld())) controller->RandomRemoveBlock();
        return;
    }
    interval += GetTime().deltaTime;
    if (interval >= 1.0f) {
        // Keeps the fraction beyond the second, 0.02 of 1.02, so frame times do not make the clock
        // drift.
        interval -= 1.0f;
        timeLeft -= 1.0f;
        if (leftTime && timeLeft >= 0.0f) leftTime->text = ClockText(timeLeft);
    }
}

}  // namespace tower
