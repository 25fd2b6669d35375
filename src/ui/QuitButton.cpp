/*
 * Asks on a first press and quits on a second one inside the window, timed by the unscaled clock
 * so that a changed time scale does not stretch it.
 */
#include "QuitButton.h"

#include "framework/Toast.h"
#include "game/GameController.h"
#include "game/GameText.h"
#include "platform/engine/core/Time.h"

namespace tower {

void QuitButton::OnButtonPressed() {
    const double now = GetTime().unscaledTime;
    // With a window of 3 s, presses at 10.0 and 12.5 quit; presses at 10.0 and 13.5 ask again, and
    // the window then runs from 13.5.
    if (firstPress >= 0.0 && now - firstPress <= confirmWindow) {
        firstPress = -1.0;
        if (GameController* controller = GameController::Instance(GetWorld())) controller->QuitGame();
        return;
    }
    firstPress = now;
    TelvarEngine::Toast::MakeText(GetWorld(), GetValueOf(GetWorld(), "PressAgainToQuit"), confirmWindow,
                                  TelvarEngine::Toast::Position::BottomCenter);
}

}  // namespace tower
