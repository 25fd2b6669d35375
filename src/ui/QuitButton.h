#pragma once
// The main menu's quit control: the first press only asks for a second one, which must come
// within `confirmWindow` seconds (as the back button asks), so a slip does not end the game.

#include "platform/engine/core/Component.h"

namespace tower {

class QuitButton final : public engine::Component {
public:
    float confirmWindow = 3.0f;  ///< seconds of real time

    void OnButtonPressed();

private:
    double firstPress = -1.0;  ///< real time of the unconfirmed press; -1: none
};

}  // namespace tower
